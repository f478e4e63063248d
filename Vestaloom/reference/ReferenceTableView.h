// The table screen shared by every reference kind: title, search, toolbar, table, context menu.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QTableView;
class QToolButton;
class ReferenceTableFrame;
struct EditorRequest;

// Publishes the frame's ReferenceActions under FocusedKeys::referenceActions of its window while
// it lives, for the record commands of the menu bar. A double click opens nothing. Each editor
// request opens a fresh sheet from the reference-editor seam.
class ReferenceTableView : public QWidget
{
    Q_OBJECT
public:
    // Takes the frame (reparented to the view).
    explicit ReferenceTableView(ReferenceTableFrame* frame, QWidget* parent = nullptr);
    ~ReferenceTableView() override;

    ReferenceTableFrame& frame() const { return *m_frame; }
    QTableView* table() const { return m_table; }
    QLineEdit* searchField() const { return m_search; }
    // Where a table adds its own toolbar items, after the shared group.
    QHBoxLayout* toolbarLayout() const { return m_toolbar; }
    // The context menu for a row (an empty area when -1), as it would open there.
    void openContextMenu(int row, const QPoint& globalPosition);

    // The editor of a request (also used for a warranty just made from an item).
    void openEditor(const EditorRequest& request);
    // Called with the saved record's id (the vendor table shows it).
    std::function<void(QUuid)> onEditorSave;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncViewSelection();
    void viewSelectionChanged();
    void publishActions();
    void updateButtons();

    ReferenceTableFrame* m_frame;
    QLineEdit* m_search;
    QHBoxLayout* m_toolbar;
    QToolButton* m_add;
    QToolButton* m_edit;
    QToolButton* m_remove;
    QTableView* m_table;
    bool m_syncing = false;
};
