// TagChip and FlowTags: a tag as a selectable capsule, and an item's tags as read-only labels.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace VestaloomSchemaV5
{
class ItemTag;
}

// A dot in the tag's colour, the name and a "checkmark" (selected) or "plus" symbol in a capsule.
// The chip holds no state of its own: the caller sets `selected` and decides what a press does.
// Assistive technologies read the name, the checked state and "Sélectionné"/"Non sélectionné".
class TagChip : public QAbstractButton
{
    Q_OBJECT
public:
    TagChip(const QString& name, const QString& colorHex, bool selected, QWidget* parent = nullptr);
    TagChip(const VestaloomSchemaV5::ItemTag& tag, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor tagColor() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    // The caller owns the state: a press does not toggle the chip by itself.
    void nextCheckState() override { }

private:
    QString symbol() const;

    QColor m_color;
    bool m_selected;
};

// "#name" labels in a flow of 6 points, each on a wash of its tag's colour; not interactive.
class FlowTags : public QWidget
{
    Q_OBJECT
public:
    explicit FlowTags(const QList<VestaloomSchemaV5::ItemTag*>& tags, QWidget* parent = nullptr);
};
