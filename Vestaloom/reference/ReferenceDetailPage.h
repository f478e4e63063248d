// What the read-only pages of vendors, manufacturers, categories, warranties and contracts share.
#pragma once

#include <QUuid>
#include <QWidget>

class DSPanelGroupBox;
class QGridLayout;
class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
struct AppServices;
struct ChangeNotice;

// A scrolling page on the screen background whose content is built again whenever the main
// context saves or rolls back, so the page always shows the stored record (and the empty state
// of the column once the record is gone).
class ReferenceDetailPage : public QWidget
{
    Q_OBJECT
public:
    ReferenceDetailPage(AppServices& services, const QUuid& record, QWidget* parent = nullptr);

    const QUuid& record() const { return m_record; }
    // Builds the content now (the first time from the subclass's constructor).
    void rebuild();
    QWidget* content() const { return m_content; }

protected:
    // Fills the column; false when the record no longer exists.
    virtual bool build(QVBoxLayout* column) = 0;

    AppServices& services() const { return m_services; }
    // The toolbar above the scroll area (hidden until a button is added).
    QToolButton* addToolButton(
        const QString& title, const QString& symbol, const QString& help, const QString& identifier);

    // A header: a symbol, a title in the page-title font and a secondary line.
    QHBoxLayout* header(const QString& symbol, const QColor& symbolColor, const QString& title, const QString& subtitle,
        int spacing = 14);
    DSPanelGroupBox* panel(const QString& title);
    // A grid of labelled rows (label in the secondary ink, value selectable when asked).
    QGridLayout* grid(int columnSpacing);
    void addGridRow(QGridLayout* grid, const QString& label, const QString& value, bool selectable = false);
    QWidget* selectableText(const QString& text);

private:
    AppServices& m_services;
    QUuid m_record;
    QWidget* m_toolbar;
    QHBoxLayout* m_toolbarLayout;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
};
