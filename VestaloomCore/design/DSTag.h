// A capsule tag: a short text on a wash of its tone's colour.
#pragma once

#include "design/DSColor.h"

#include <QWidget>

class DSTag : public QWidget
{
    Q_OBJECT
public:
    using Tone = DSTagTone;
    static constexpr double washOpacity = 0.15;

    DSTag(const QString& text, Tone tone, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    // On a strong background (a selected row) the tag draws primary text on the quaternary fill.
    void setIncreasedBackgroundProminence(bool increased);

    // The text colour and wash tint of a tone.
    static QColor textColor(Tone tone, const QPalette& palette = QGuiApplication::palette());
    static QColor washTint(Tone tone, const QPalette& palette = QGuiApplication::palette());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont tagFont() const;

    QString m_text;
    Tone m_tone;
    bool m_increased = false;
};
