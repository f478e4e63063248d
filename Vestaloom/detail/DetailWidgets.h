// Small widgets the sections of the item detail page share: texts, groups, rows, links, symbols.
#pragma once

#include "design/DSColor.h"
#include "design/DSFont.h"

#include <QAbstractButton>
#include <QString>
#include <QUrl>
#include <optional>

class DSPanelGroupBox;
class DSText;
class QBoxLayout;
class QGridLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace DetailWidgets
{
// Plain text in a text style (and weight) and a colour token; wraps when `wrap` is set.
DSText* text(const QString& text, DSTextStyle style, DSColorToken color = &dsInk,
    std::optional<QFont::Weight> weight = std::nullopt, bool wrap = false);
// A symbol at the size of a text style, in a colour token, `frameWidth` wide when given.
QWidget* symbol(const QString& name, DSTextStyle style, DSColorToken color, int frameWidth = 0);
// The page's group box for a section: its title looked up, named after the section's key.
DSPanelGroupBox* group(const char* title, const QString& key);
// A column of a group's content, inset as the row grids are.
QVBoxLayout* column(int spacing);
// A grid of label/value rows: labels secondary, values selectable and named "…row.<key>".
QGridLayout* rowGrid(int rowSpacing);
void addRow(QGridLayout* grid, const QString& key, const QString& label, const QString& value);
// A flat button with a symbol and a title; `help` is its tooltip and accessible name.
QPushButton* button(const QString& title, const QString& symbolName, const QString& help, const char* identifier);
// Gives the button the symbol as a glyph in the colour token, drawn again when the palette changes.
void setSymbolIcon(QAbstractButton* button, const QString& symbolName, DSColorToken color = &dsInk);
// A link button that hands its URL to the desktop (a telephone link nothing opens is copied).
QPushButton* link(
    const QUrl& url, const QString& title, const QString& symbolName, const QString& help, const char* identifier);
} // namespace DetailWidgets

// A row the whole of which is one button; its children draw, it takes the clicks.
class ClickableRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ClickableRow(QWidget* parent = nullptr);
    // Children added to the row's layout let the clicks through to the row.
    void finish();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A row of what it says (a symbol and texts) and of controls at its end: the controls stand beside
// the texts while the row has room for both, else under them, so a narrow column cuts nothing.
class ReflowRow : public QWidget
{
    Q_OBJECT
public:
    explicit ReflowRow(QWidget* parent = nullptr);

    // The leading part, laid out left to right; the controls go to addControl().
    QBoxLayout* leading() const { return m_leading; }
    void addControl(QWidget* control);
    bool controlsBeside() const;
    // As narrow as the texts or the controls alone: the row goes under rather than widen the page.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reflow();

    QBoxLayout* m_box;
    QBoxLayout* m_leading;
    QWidget* m_controls;
};
