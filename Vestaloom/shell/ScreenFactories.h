// ScreenFactories: how one folder's screen plugs into another folder's window.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class QMainWindow;
class MainWindowState; // the main window's state object (Vestaloom/models/), owned by its root content
class QDialog;
class QWidget;
struct AppServices;

// One std::function per seam, filled at start-up by one registerXxx(ScreenFactories&) per folder,
// all called from AppScreens.cpp. Every seam is registered in the program: a call through an
// empty one ends the program with the seam's name, and a test of the registrations
// (unregistered()) catches it before. Callers go through the make…()/run…() members below.
// Every factory returns a new widget owned by `parent` (Qt parent ownership). Screens keep
// selections by id (QUuid), never by pointer.
class ScreenFactories
{
public:
    // The kinds of reference records that have editor sheets.
    enum class ReferenceKind { manufacturer, brand, vendor, buyer, tag, category, deviceWarranty, sharedContract };

    // What the item editor is asked to show.
    struct ItemEditorRequest {
        std::optional<QUuid> itemId; // none: a new item
        bool inPlace = false; // shown in place of the detail page (editing from the page)
        std::function<void()> onClose; // the host's close action (saved or cancelled)
    };

    using RootFactory = std::function<QWidget*(AppServices&, QMainWindow* window)>;
    using ContentFactory = std::function<QWidget*(AppServices&, QWidget* parent, MainWindowState* state)>;
    using ItemDetailFactory
        = std::function<QWidget*(AppServices&, QWidget* parent, MainWindowState* state, QUuid itemId, bool pushed)>;
    // The editor registers itself with AppServices::unsavedInput while it holds unsaved input.
    using ItemEditorFactory
        = std::function<QWidget*(AppServices&, QWidget* parent, MainWindowState* state, const ItemEditorRequest&)>;
    // A window-modal sheet, not yet shown (the caller opens it with open()); onSave receives the
    // saved record's id.
    using ReferenceEditorFactory = std::function<QDialog*(AppServices&, QWidget* parent, ReferenceKind kind,
        std::optional<QUuid> recordId, std::function<void(QUuid)> onSave)>;
    using RepairCaseEditorFactory = std::function<QDialog*(
        AppServices&, QWidget* parent, std::optional<QUuid> repairCaseId, std::optional<QUuid> itemId)>;
    using PanelFactory = std::function<QWidget*(AppServices&, QWidget* parent)>;
    using SheetFactory = std::function<QDialog*(AppServices&, QWidget* parent)>;
    using Action = std::function<void(AppServices&, QWidget* parent)>;
    using FollowUp = std::function<void(AppServices&)>;
    // A window's follow-up: its state and its content column, where pages are kept.
    using WindowFollowUp = std::function<void(AppServices&, MainWindowState&, QWidget* contentColumn)>;

    // The root of each main window, under its start-up error page: the main window folder
    // registers its root view (onboarding gate, storage notice, three columns).
    RootFactory rootContent;
    // The content column of each non-item destination, keyed by the destination's storage key
    // ("dashboard", "vulnerabilities", "timeline", "repairs", "budget", "manufacturers",
    // "brands", "vendors", "buyers", "tags", "warranty-extensions", "warranties",
    // "categories-management", "livret").
    QHash<QString, ContentFactory> contentColumns;
    ItemDetailFactory itemDetail; // the detail column's root page, or a pushed page
    ItemEditorFactory itemEditor;
    ReferenceEditorFactory referenceEditor;
    RepairCaseEditorFactory repairCaseEditor;
    PanelFactory settingsContent; // the settings window's content
    PanelFactory booklet; // the booklet view
    PanelFactory livretInvitation; // the booklet's invitation card, on the tour's last step
    SheetFactory csvImportSheet; // the CSV import sheet (main window and settings)
    SheetFactory backupDestinationSheet; // asks for the backup folder; cannot be dismissed
    Action printDeviceList; // prints the list of devices
    // Reschedule every reminder, then refresh the widget snapshot (after an item's save …).
    FollowUp rescheduleNotifications;
    FollowUp refreshWidgetSnapshot; // the widget's snapshot alone (the launch pass)
    // After the launch pass, each in turn: what a window's first visits and first save need,
    // made ahead out of sight (each folder adds its own).
    QList<WindowFollowUp> prepareFirstVisits;
    FollowUp requestNotificationAuthorization; // asks the desktop, when notifications can be used
    FollowUp calendarPass; // when the calendar synchronisation is on
    FollowUp desktopIndexPass; // the desktop search index of the items

    // The seams left empty (a content column by "contentColumns:" and its key).
    QStringList unregistered() const;

    QWidget* makeRootContent(AppServices& services, QMainWindow* window) const;
    // `title` is the destination's title, named when no column is registered for it.
    QWidget* makeContentColumn(const QString& storageKey, const QString& title, AppServices& services, QWidget* parent,
        MainWindowState* state) const;
    QWidget* makeItemDetail(
        AppServices& services, QWidget* parent, MainWindowState* state, QUuid itemId, bool pushed) const;
    QWidget* makeItemEditor(
        AppServices& services, QWidget* parent, MainWindowState* state, const ItemEditorRequest& request) const;
    // nullptr when no editor exists for that kind.
    QDialog* makeReferenceEditor(AppServices& services, QWidget* parent, ReferenceKind kind,
        std::optional<QUuid> recordId, std::function<void(QUuid)> onSave) const;
    QDialog* makeRepairCaseEditor(
        AppServices& services, QWidget* parent, std::optional<QUuid> repairCaseId, std::optional<QUuid> itemId) const;
    QWidget* makeSettingsContent(AppServices& services, QWidget* parent) const;
    QWidget* makeBooklet(AppServices& services, QWidget* parent) const;
    QWidget* makeLivretInvitation(AppServices& services, QWidget* parent) const;
    QDialog* makeCsvImportSheet(AppServices& services, QWidget* parent) const;
    QDialog* makeBackupDestinationSheet(AppServices& services, QWidget* parent) const;
    void runPrintDeviceList(AppServices& services, QWidget* parent) const;
    void runRescheduleNotifications(AppServices& services) const;
    void runRefreshWidgetSnapshot(AppServices& services) const;
    void runPrepareFirstVisits(AppServices& services, MainWindowState& state, QWidget* contentColumn) const;
    void runRequestNotificationAuthorization(AppServices& services) const;
    void runCalendarPass(AppServices& services) const;
    void runDesktopIndexPass(AppServices& services) const;
};
