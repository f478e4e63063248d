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
// (the page pushed from a reference screen).
class ItemDetailView : public QWidget
{
    Q_OBJECT
public:
    ItemDetailView(AppServices& services, const QUuid& itemId, std::function<void()> requestDeletion,
        MainWindowState* windowState = nullptr, QWidget* parent = nullptr);
    ~ItemDetailView() override;

    ItemDetailModel& model() { return *m_model; }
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
    QWidget* makeToolbar();
    void rebuild();
    void showEditor(bool showing);
    void showReceipt(bool showing);
    void showWarrantyDocument(const std::optional<QUuid>& id);
    void showContract(const std::optional<QUuid>& id);
    void publishActions();
    void withdrawActions();

    AppServices& m_services;
    ItemDetailModel* m_model;
    std::function<void()> m_requestDeletion;
    QPointer<MainWindowState> m_windowState;
    QStackedLayout* m_body;
    QWidget* m_pageWidget;
    QScrollArea* m_scroll;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_editor;
    QPointer<QDialog> m_receiptSheet;
    QPointer<QDialog> m_warrantySheet;
    QPointer<QDialog> m_contractSheet;
    bool m_published = false;
};
