// A section of a grouped form: an optional header, rows on a rounded band, an optional footer.
#pragma once

#include <QList>
#include <QWidget>

class QFormLayout;
class QVBoxLayout;
class DSText;

class DSFormSection : public QWidget
{
    Q_OBJECT
public:
    // The header is a plain text, or a widget (an eyebrow) given with setHeaderWidget().
    explicit DSFormSection(const QString& header = QString(), QWidget* parent = nullptr);

    void setHeaderWidget(QWidget* header);
    void setFooter(const QString& footer);
    // Adds a row; rows are separated by dividers.
    void addRow(QWidget* row);
    QWidget* footerLabel() const;

private:
    QVBoxLayout* m_layout;
    QWidget* m_band;
    QVBoxLayout* m_rows;
    DSText* m_footer = nullptr;
    int m_rowCount = 0;
};

// A form split into sections lays out each section's rows apart: one label width for all of them
// keeps every field of the form in one column.
void dsAlignFormLabels(const QList<QFormLayout*>& forms);
