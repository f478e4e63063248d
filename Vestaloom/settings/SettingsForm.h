// The grouped form every settings pane is drawn in, and the few rows the panes share.
#pragma once

#include <QScrollArea>

class DSFormSection;
class DSText;
class QVBoxLayout;

// A scrolling column of form sections on the screen background, inset by the standard margin;
// sections stack from the top.
class SettingsForm : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    DSFormSection* addSection(const QString& header = QString());
    void addWidget(QWidget* widget);

private:
    QWidget* m_content;
    QVBoxLayout* m_layout;
};

namespace SettingsRows
{
// A note in the caption font and the secondary colour, wrapping.
DSText* caption(const QString& text, QWidget* parent = nullptr);
// A text in the body font and the secondary colour, wrapping.
DSText* secondary(const QString& text, QWidget* parent = nullptr);
// "Label ........ value": the value is returned (its object name given) so the pane can update it.
DSText* labeledValue(QWidget* row, const QString& label, const QString& value, const QString& identifier);
QWidget* row(QWidget* parent = nullptr);
// A row of buttons that goes on to a new line where the pane is too narrow for all of them.
QWidget* wrappingRow(QWidget* parent = nullptr);
// Widgets stacked in one form row, so that hiding one leaves no empty row behind.
QWidget* stack(const QList<QWidget*>& widgets);
} // namespace SettingsRows
