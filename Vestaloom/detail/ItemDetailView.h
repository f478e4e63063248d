// ItemDetailView: the read-only page of one item, its toolbar, its sheets and the editor in place.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>

class ItemDetailModel;
class MainWindowState;

class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
struct AppServices;

// The page follows its item (any store change it may show redraws it) and keeps its page state in
// its model. Edit replaces the page, toolbar included, by the item editor in the same place until
// the editor closes. While shown, the page publishes its dossier export and edit action to the
// menu bar (focused value "itemDocumentActions"). Without `requestDeletion` it offers no deletion
// (the page pushed from a reference screen); with it, the button asks for the shown item's.
//
// The detail column keeps one page while the selection moves from item to item: writing `itemId`
// shows another item with its page state fresh, as a new page would.
class ItemDetailView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QUuid itemId READ itemId WRITE setItemId)
public:
    ItemDetailView(AppServices& services, const QUuid& itemId, std::function<void(const QUuid&)> requestDeletion,
        MainWindowState* windowState = nullptr, QWidget* parent = nullptr);
    ~ItemDetailView() override;

    ItemDetailModel& model() { return *m_model; }
    QUuid itemId() const;
    // Closes the editor and the sheets of the item shown, publishes the menu's record for the other
    // item, scrolls back to the top and builds every section for it.
    void setItemId(const QUuid& itemId);
    void exportDossier();
    // The open sheets (nullptr when closed), for tests.
    QDialog* receiptSheet() const { return m_receiptSheet; }
    QDialog* warrantyDocumentSheet() const { return m_warrantySheet; }
    QDialog* contractSheet() const { return m_contractSheet; }
    QWidget* editor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow(ItemDetailModel* model);
    QWidget* makeToolbar();
    void rebuild();
    void onItemChanged();
    // The header alone built again, the other sections kept as they stand.
    void refreshHeader();
    void putSectionsAside();
    void showEditor(bool showing);
    void closeEditor();
    void showReceipt(bool showing);
    void showWarrantyDocument(const std::optional<QUuid>& id);
    void showContract(const std::optional<QUuid>& id);
    void publishActions();
    void withdrawActions();

    AppServices& m_services;
    ItemDetailModel* m_model = nullptr;
    std::function<void(const QUuid&)> m_requestDeletion;
    QPointer<MainWindowState> m_windowState;
    QStackedLayout* m_body;
    QWidget* m_pageWidget;
    QScrollArea* m_scroll;
    // Stays in the scroll area; the sections are swapped inside it.
    QWidget* m_content;
    QPointer<QWidget> m_sections;
    QPointer<QWidget> m_editor;
    QPointer<QDialog> m_receiptSheet;
    QPointer<QDialog> m_warrantySheet;
    QPointer<QDialog> m_contractSheet;
    bool m_published = false;
    // What the store changed of the item while the editor hid the page.
    enum class HiddenChange { nothing, title, more };
    HiddenChange m_hiddenChange = HiddenChange::nothing;
};
