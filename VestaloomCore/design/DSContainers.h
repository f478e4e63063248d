// Framed containers: the card, the plate, the panel group box and the rule.
#pragma once

#include "design/DSMetrics.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

class DSEyebrow;

// 18 points of padding on a band-coloured rounded rectangle (radius 10); the elevation is
// accepted and changes nothing. Put content in contentLayout().
class DSCard : public QWidget
{
    Q_OBJECT
public:
    explicit DSCard(DSElevation elevation = DSElevation::none, QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_layout; }
    DSElevation elevation() const { return m_elevation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    DSElevation m_elevation;
};

// 14 points of padding on the band colour, framed by a 1-point divider in a radius-4 rectangle.
class DSPlate : public QWidget
{
    Q_OBJECT
public:
    explicit DSPlate(QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
};

// The panel group box: its title in the eyebrow font indented 4 points, 8 points above the
// content, which sits with 18 points of padding on the band colour (radius 10).
class DSPanelGroupBox : public QWidget
{
    Q_OBJECT
public:
    explicit DSPanelGroupBox(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const;
    DSEyebrow* titleLabel() const { return m_title; }

private:
    DSEyebrow* m_title;
    DSCard* m_content;
};

// A 1-point rule across the full width: the rule colour when strong, else the divider colour.
// (Set at the top or the bottom of a view by placing it first or last in its layout.)
class DSRule : public QWidget
{
    Q_OBJECT
public:
    explicit DSRule(bool strong = false, QWidget* parent = nullptr);
    // A rule of a fixed width (the tour's short rule), in the given colour token role.
    void setSecondaryInk(bool secondary);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_strong;
    bool m_secondaryInk = false;
};
