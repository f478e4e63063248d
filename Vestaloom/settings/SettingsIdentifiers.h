// Object names of the settings window, its panes and sheets, shared by the views and their tests.
#pragma once

#include <QLatin1String>

namespace SettingsIds
{
// Sidebar rows: this prefix followed by the section's raw value ("vestaloom.settings.general").
inline constexpr QLatin1String sectionPrefix { "vestaloom.settings." };
// This name and others below share sectionPrefix with the sidebar rows, so no section may take a
// raw value such as "view", "sidebar" or "detail"; its row would then carry the same name as
// another widget.
inline constexpr QLatin1String view { "vestaloom.settings.view" };
inline constexpr QLatin1String sidebar { "vestaloom.settings.sidebar" };
inline constexpr QLatin1String detail { "vestaloom.settings.detail" };
inline constexpr QLatin1String detailTitle { "vestaloom.settings.detail.title" };

// Panes, by section.
inline constexpr QLatin1String supportPane { "vestaloom.settings.pane.support" };
// SettingsPanes::make gives this name to the widget that makeBooklet returns.
inline constexpr QLatin1String livretPane { "vestaloom.settings.pane.livret" };
inline constexpr QLatin1String tourPane { "vestaloom.settings.pane.tour" };
// The "pane." level keeps a pane apart from its sidebar row: "vestaloom.settings.general" is the
// row, "vestaloom.settings.pane.general" the pane.
inline constexpr QLatin1String generalPane { "vestaloom.settings.pane.general" };
inline constexpr QLatin1String applePane { "vestaloom.settings.pane.apple" };
inline constexpr QLatin1String databasePane { "vestaloom.settings.pane.database" };
inline constexpr QLatin1String backupsPane { "vestaloom.settings.pane.backups" };

// Support pane.
inline constexpr QLatin1String tipPrefix { "vestaloom.tip." };
// Begins with the full name of the support section's sidebar row, so lookups must compare whole
// names and not prefixes.
inline constexpr QLatin1String tipsLoading { "vestaloom.settings.support.loading" };
inline constexpr QLatin1String supportFooter { "vestaloom.settings.support.footer" };

// General pane.
inline constexpr QLatin1String legalWarranty { "vestaloom.settings.legal-warranty" };
// Names the spin box alone; the row around it and the text with the duration have no object name.
inline constexpr QLatin1String legalWarrantyMonths { "vestaloom.settings.legal-warranty.months" };
// Where the locale has no legal duration the section is not built, and no widget bears this name
// or the two above.
inline constexpr QLatin1String legalWarrantySection { "vestaloom.settings.legal-warranty.section" };
inline constexpr QLatin1String sampleCreate { "vestaloom.settings.sample.create" };
inline constexpr QLatin1String sampleRemove { "vestaloom.settings.sample.remove" };
// Names the row with the progress bar and its text. The row exists from the start and is only
// hidden, so a test must look at its visibility, not its presence.
inline constexpr QLatin1String sampleRemoving { "vestaloom.settings.sample.removing" };

// Integrations pane.
inline constexpr QLatin1String notifications { "vestaloom.settings.notifications" };
inline constexpr QLatin1String notificationsUpdating { "vestaloom.settings.notifications.updating" };
inline constexpr QLatin1String cloudKit { "vestaloom.settings.cloudkit" };
inline constexpr QLatin1String cloudKitCaption { "vestaloom.settings.cloudkit.caption" };
// Here and on the next two lines the constant does not follow its text: all three texts extend
// "vestaloom.settings.cloudkit", though no constant mentions it.
inline constexpr QLatin1String storeLabel { "vestaloom.settings.cloudkit.store" };
inline constexpr QLatin1String fallbackNotice { "vestaloom.settings.cloudkit.fallback" };
inline constexpr QLatin1String useLocalStore { "vestaloom.settings.cloudkit.use-local" };
// The text is the plain stem that the next three names extend.
inline constexpr QLatin1String calendarSync { "vestaloom.settings.calendar" };
inline constexpr QLatin1String calendarTarget { "vestaloom.settings.calendar.target" };
inline constexpr QLatin1String calendarUpdate { "vestaloom.settings.calendar.update" };
inline constexpr QLatin1String calendarSyncing { "vestaloom.settings.calendar.syncing" };

// Backups pane and destination choice.
inline constexpr QLatin1String backupLocation { "vestaloom.backup.location" };
// The backup names leave out the "settings." level, so a search by sectionPrefix finds the pane
// but none of these.
inline constexpr QLatin1String backupChangeFolder { "vestaloom.backup.change-folder" };
inline constexpr QLatin1String backupReveal { "vestaloom.backup.reveal" };
inline constexpr QLatin1String backupThisComputer { "vestaloom.backup.back-to-this-computer" };
inline constexpr QLatin1String backupLocationFooter { "vestaloom.backup.location.footer" };
inline constexpr QLatin1String backupLast { "vestaloom.backup.last" };
inline constexpr QLatin1String backupCount { "vestaloom.backup.count" };
inline constexpr QLatin1String backupAttachments { "vestaloom.backup.attachments" };
inline constexpr QLatin1String backupNow { "vestaloom.backup.now" };
inline constexpr QLatin1String backupWorking { "vestaloom.backup.working" };
inline constexpr QLatin1String backupStatusFooter { "vestaloom.backup.status.footer" };
// Not unique when the list has several rows: findChild would give just one of them, findChildren
// gives them all.
inline constexpr QLatin1String backupRow { "vestaloom.backup.row" }; // every row of the copies list
inline constexpr QLatin1String backupEmpty { "vestaloom.backup.empty" };
inline constexpr QLatin1String destinationSheet { "vestaloom.backup.destination" };
inline constexpr QLatin1String chooseFolder { "vestaloom.backup.choose-folder" };
// Close to backupThisComputer in wording but a separate name, "this-device" against
// "back-to-this-computer".
inline constexpr QLatin1String thisDevice { "vestaloom.backup.this-device" };

// Database pane.
inline constexpr QLatin1String storePath { "vestaloom.database.path" };
// As with the backups, only the pane's own name carries the "settings." level.
inline constexpr QLatin1String storeSize { "vestaloom.database.size" };
inline constexpr QLatin1String storeCreated { "vestaloom.database.created" };
inline constexpr QLatin1String storeModified { "vestaloom.database.modified" };
inline constexpr QLatin1String recordsHeader { "vestaloom.database.records" };
inline constexpr QLatin1String exportJSON { "vestaloom.database.export-json" };
inline constexpr QLatin1String importJSON { "vestaloom.database.import-json" };
inline constexpr QLatin1String exportCSV { "vestaloom.database.export-csv" };
inline constexpr QLatin1String importCSV { "vestaloom.database.import-csv" };
// The text has no "export-", unlike the JSON and CSV exports above.
inline constexpr QLatin1String exportDiagnostic { "vestaloom.database.diagnostic" };

// CSV import sheet.
inline constexpr QLatin1String csvSheet { "vestaloom.csv.sheet" };
inline constexpr QLatin1String csvPreviewSheet { "vestaloom.csv.preview-sheet" };
} // namespace SettingsIds
