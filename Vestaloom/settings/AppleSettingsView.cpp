/*
 * Lays out the integrations pane in three sections, for notifications, CloudKit and the calendar,
 * and ties its widgets to the model in both directions. What the user changes goes straight to the
 * model's setters; the model's signals then bring the widgets back in line through updateState and
 * updateCalendars, which block the widgets' own signals so that a refresh is not taken for a
 * user's choice. Messages and the restart notice are shown once as prompts and then cleared in the
 * model. Each showing of the pane asks the model for the calendars again.
 */
#include "settings/AppleSettingsView.h"

#include "design/DSCloudKitDiagnosticsView.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "plans/CloudKitDiagnostics.h"
#include "settings/AppleSettingsModel.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"
#include "shell/AppWindows.h"
#include "shell/PromptService.h"
#include "store/VestaloomDataStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{
// A function rather than a font because DSText is handed its address, as with DSFont::body.
QFont appleCaptionFont()
{
    return DSFont::style(DSTextStyle::caption);
}

QFont smallCaptionFont()
{
    return DSFont::style(DSTextStyle::caption2);
}

QFont headerFont()
{
    return DSFont::style(DSTextStyle::subheadline, QFont::DemiBold);
}

// Relies on SettingsRows::row() giving a horizontal box layout: the cast to QHBoxLayout is
// unchecked, and QLayout itself has no addStretch. The stretch at the end keeps the symbol and the
// title together on the leading side.
QWidget* header(const QString& title, const QString& symbol)
{
    QWidget* row = SettingsRows::row();
    row->layout()->addWidget(new DSSymbolView(symbol, 14, &dsInkSecondary, row));
    row->layout()->addWidget(new DSText(title, &headerFont, &dsInkSecondary, row));
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
    return row;
}

// The box comes unchecked and unconnected; the constructor connects it, and updateState gives it
// its stored value.
QCheckBox* toggle(const QString& text, const QString& identifier)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(identifier);
    box->setAccessibleName(text);
    return box;
}

QWidget* progress(const QString& text, const QString& identifier)
{
    QWidget* row = SettingsRows::row();
    row->setObjectName(identifier);
    auto* bar = new QProgressBar(row);
    // An empty range makes Qt show a busy bar, as these tasks report no share of work done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(60);
    bar->setAccessibleName(text);
    row->layout()->addWidget(bar);
    row->layout()->addWidget(new DSText(text, &DSFont::body, &dsInkSecondary, row));
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
    return row;
}
} // namespace

AppleSettingsView::AppleSettingsView(
    AppleSettingsModel* model, PromptService& prompts, AppWindows* windows, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_prompts(prompts)
    , m_windows(windows)
    , m_diagnostics(std::make_unique<CloudKitDiagnostics>(VestaloomDataStore::cloudKitContainerIdentifier()))
{
    setObjectName(SettingsIds::applePane);
    // The view takes over the model, which is deleted with it; the caller must hand in one made
    // with new and not delete it while the view lives.
    model->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);

    DSFormSection* notifications = form->addSection();
    notifications->setHeaderWidget(header(appText("Notifications"), QStringLiteral("bell.badge.fill")));
    m_notifications = toggle(appText("Notifications d’expiration et de renouvellement"), SettingsIds::notifications);
    notifications->addRow(m_notifications);
    m_notificationsUpdating = progress(appText("Mise à jour des notifications…"), SettingsIds::notificationsUpdating);
    // The progress row shares a form row with the caption, and updateState hides it while nothing
    // runs.
    notifications->addRow(SettingsRows::stack({ SettingsRows::secondary(appText("Vestaloom programme uniquement les "
                                                                                "alertes que vous avez choisies pour "
                                                                                "vos garanties.")),
        m_notificationsUpdating }));

    DSFormSection* cloudKit = form->addSection();
    cloudKit->setHeaderWidget(header(appText("CloudKit"), QStringLiteral("icloud.fill")));
    m_cloudKit = toggle(appText("Synchroniser les données avec CloudKit"), SettingsIds::cloudKit);
    // Without the entitlement the switch can't be moved, yet it still shows the stored choice. Set
    // once, since the entitlement doesn't change during the model's life.
    m_cloudKit->setEnabled(m_model->cloudKitEntitled());
    cloudKit->addRow(m_cloudKit);
    DSText* cloudKitText = SettingsRows::secondary(m_model->cloudKitEntitled()
            ? appText("CloudKit synchronise les données privées de Vestaloom entre les appareils connectés au même "
                      "compte Apple.")
            : appText("CloudKit nécessite la version signée de l’application et un compte iCloud configuré."));
    cloudKitText->setObjectName(SettingsIds::cloudKitCaption);
    cloudKit->addRow(cloudKitText);
    QWidget* info = SettingsRows::row();
    info->layout()->addWidget(new DSSymbolView(QStringLiteral("info.circle"), 12, &dsInkSecondary, info));
    auto* infoText = new DSText(appText("Les données synchronisées, même de faible volume (pièces jointes, documents), "
                                        "sont décomptées de l’espace de stockage iCloud alloué à Vestaloom, pas d’un "
                                        "espace séparé."),
        &appleCaptionFont, &dsInkSecondary, info);
    infoText->setWordWrap(true);
    info->layout()->addWidget(infoText);
    // Index 1 is the text, after the symbol at 0: it takes all the width left over, which a
    // wrapped text needs to fill its lines.
    static_cast<QHBoxLayout*>(info->layout())->setStretch(1, 1);
    cloudKit->addRow(info);
    QWidget* store = SettingsRows::row();
    // Kept as a member because the label depends on the CloudKit switch and is written again by
    // updateState.
    m_storeLabel = SettingsRows::labeledValue(
        store, appText("Store actuellement utilisé"), m_model->storeLabel(), SettingsIds::storeLabel);
    cloudKit->addRow(store);
    // Decided once while the pane is built: the model is told of a fallback in its constructor and
    // keeps that answer.
    if (m_model->fellBackToLocalStore()) {
        auto* block = new QWidget();
        block->setObjectName(SettingsIds::fallbackNotice);
        auto* blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        auto* warning
            = new DSText(appText("⚠️ La synchronisation iCloud a échoué (erreur d'initialisation de la base de "
                                 "données). Le stockage local est utilisé en secours. Aucun store n’a été "
                                 "supprimé ; vérifiez votre connexion iCloud puis relancez Vestaloom."),
                &appleCaptionFont, &dsStatusExpired, block);
        warning->setWordWrap(true);
        blockLayout->addWidget(warning);
        if (m_model->firstStoreError()) {
            auto* detail = new DSText(*m_model->firstStoreError(), &smallCaptionFont, &dsInkSecondary, block);
            detail->setWordWrap(true);
            // Lets the user select the error's text and copy it.
            detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
            blockLayout->addWidget(detail);
        }
        auto* useLocal = new QPushButton(appText("Utiliser le stockage local au prochain lancement"), block);
        useLocal->setObjectName(SettingsIds::useLocalStore);
        connect(useLocal, &QPushButton::clicked, m_model, &AppleSettingsModel::useLocalStoreNextLaunch);
        // The left alignment keeps the button at its own width instead of stretching it across the
        // block.
        blockLayout->addWidget(useLocal, 0, Qt::AlignLeft);
        cloudKit->addRow(block);
    }
    cloudKit->addRow(new DSCloudKitDiagnosticsView(*m_diagnostics));

    DSFormSection* calendar = form->addSection();
    calendar->setHeaderWidget(header(appText("Calendrier"), QStringLiteral("calendar")));
    m_calendar = toggle(appText("Synchroniser les échéances avec Calendrier"), SettingsIds::calendarSync);
    calendar->addRow(m_calendar);
    QWidget* picker = SettingsRows::row();
    picker->layout()->addWidget(new DSText(appText("Calendrier cible"), &DSFont::body, &dsInk, picker));
    m_target = new QComboBox(picker);
    m_target->setObjectName(SettingsIds::calendarTarget);
    m_target->setAccessibleName(appText("Calendrier cible"));
    picker->layout()->addWidget(m_target);
    static_cast<QHBoxLayout*>(picker->layout())->addStretch(1);
    calendar->addRow(picker);
    QWidget* updateRow = SettingsRows::row();
    m_update = new QPushButton(appText("Mettre à jour maintenant"), updateRow);
    DSSymbol::setButtonSymbol(m_update, QStringLiteral("calendar.badge.clock"));
    m_update->setObjectName(SettingsIds::calendarUpdate);
    m_update->setAccessibleName(m_update->text());
    updateRow->layout()->addWidget(m_update);
    static_cast<QHBoxLayout*>(updateRow->layout())->addStretch(1);
    m_calendarSyncing = progress(appText("Synchronisation du calendrier…"), SettingsIds::calendarSyncing);
    // The button and the progress row share one form row; during a pass the button is disabled and
    // the progress shown beside it.
    calendar->addRow(SettingsRows::stack({ updateRow, m_calendarSyncing }));
    calendar->addRow(SettingsRows::secondary(appText("La désactivation empêche tout nouvel accès par Vestaloom. Les "
                                                     "autorisations système peuvent être retirées dans "
                                                     "les paramètres du système.")));

    // toggled is also emitted when code changes a box, so these connections depend on the blockers
    // in updateState: without them, showing a stored value would write it back.
    connect(m_notifications, &QCheckBox::toggled, m_model, &AppleSettingsModel::setNotificationsEnabled);
    connect(m_cloudKit, &QCheckBox::toggled, m_model, &AppleSettingsModel::setCloudKitSyncEnabled);
    connect(m_calendar, &QCheckBox::toggled, m_model, &AppleSettingsModel::setCalendarSyncEnabled);
    // activated comes only from the user's choice, not from setCurrentIndex, so selecting the
    // stored calendar doesn't store it anew. The row's data holds the identifier; the title is
    // only for reading.
    connect(m_target, &QComboBox::activated, this,
        [this](int index) { m_model->setCalendarTargetIdentifier(m_target->itemData(index).toString()); });
    connect(m_update, &QPushButton::clicked, m_model, &AppleSettingsModel::syncCalendar);
    connect(m_model, &AppleSettingsModel::settingsChanged, this, &AppleSettingsView::updateState);
    connect(m_model, &AppleSettingsModel::progressChanged, this, &AppleSettingsView::updateState);
    connect(m_model, &AppleSettingsModel::calendarsChanged, this, &AppleSettingsView::updateCalendars);
    connect(m_model, &AppleSettingsModel::messageChanged, this, &AppleSettingsView::showMessage);
    connect(m_model, &AppleSettingsModel::restartNoticeChanged, this, &AppleSettingsView::showRestartNotice);
    // No signal has told the present state yet, so both refreshes are run by hand. The picker gets
    // its rows first, since updateState looks for the target among them.
    updateCalendars();
    updateState();
}

// Defined here, where CloudKitDiagnostics is a complete type, as the unique_ptr needs when it
// deletes its object.
AppleSettingsView::~AppleSettingsView() = default;

// Brings every switch, label and progress row in line with the model, whichever value changed. One
// refresh therefore serves both settingsChanged and progressChanged.
void AppleSettingsView::updateState()
{
    // The blockers hold until the end of the function, so they cover each setChecked below.
    const QSignalBlocker blockNotifications(m_notifications);
    const QSignalBlocker blockCloudKit(m_cloudKit);
    const QSignalBlocker blockCalendar(m_calendar);
    m_notifications->setChecked(m_model->notificationsEnabled());
    m_cloudKit->setChecked(m_model->cloudKitSyncEnabled());
    m_calendar->setChecked(m_model->calendarSyncEnabled());
    m_storeLabel->setText(m_model->storeLabel());
    m_notificationsUpdating->setVisible(m_model->isUpdatingNotifications());
    m_calendarSyncing->setVisible(m_model->isSyncingCalendar());
    m_target->setEnabled(m_model->calendarSyncEnabled());
    // Calendar on and idle allows an update; calendar on with a pass running doesn't, so the
    // button can't start a second pass over the first.
    m_update->setEnabled(m_model->calendarSyncEnabled() && !m_model->isSyncingCalendar());
    const QSignalBlocker blockTarget(m_target);
    // findData gives -1 for an identifier that isn't listed, for instance before the calendars
    // have arrived. The picker then shows no choice, while the stored identifier stays as it is.
    m_target->setCurrentIndex(m_target->findData(m_model->calendarTargetIdentifier()));
}

// Rebuilds the rows and finds the selection again by identifier, because positions shift with the
// list. With calendars A and B the rows are 0 for a new calendar, 1 for A and 2 for B; a stored
// target of B selects row 2, and would select row 1 if A were gone.
void AppleSettingsView::updateCalendars()
{
    const QSignalBlocker block(m_target);
    m_target->clear();
    // The first row carries an empty identifier, the same text the model gives when no target is
    // stored, so it is the one selected by default.
    m_target->addItem(appText("Créer un nouveau calendrier « Vestaloom »"), QString());
    for (const CalendarInfo& calendar : m_model->availableCalendars())
        m_target->addItem(calendar.title, calendar.identifier);
    m_target->setCurrentIndex(m_target->findData(m_model->calendarTargetIdentifier()));
}

void AppleSettingsView::showMessage()
{
    // A copy, not a reference into the model, so the text stays whole whatever happens to the
    // model's message while the prompt is open.
    const auto message = m_model->message();
    // Clearing the message below emits messageChanged again and leads back here; this test ends
    // that second call.
    if (!message)
        return;
    m_prompts.inform(this, appText("Vestaloom"), *message);
    // Cleared after being shown, so that the same text can be announced again after a later pass.
    m_model->setMessage(std::nullopt);
}

void AppleSettingsView::showRestartNotice()
{
    // Resetting the notice below also emits its signal, and this test stops that call from asking
    // again.
    if (!m_model->showsRestartNotice())
        return;
    PromptService::Alert alert;
    alert.title = appText("Redémarrage nécessaire");
    alert.message = appText("Le choix du store CloudKit est appliqué au prochain lancement. Le stockage local et le "
                            "stockage CloudKit sont distincts ; exportez vos données avant de changer de mode si vous "
                            "souhaitez les transférer.");
    // The order of the buttons matters: the answer is compared with 1, the position of the quit
    // button when counting from 0.
    alert.buttons = { { appText("Plus tard"), PromptService::Role::cancel, {} },
        { appText("Quitter Vestaloom"), PromptService::Role::accept, {} } };
    const int answer = m_prompts.ask(this, alert);
    // Reset whatever the answer, so that the next change of store can raise the notice again.
    m_model->setShowsRestartNotice(false);
    // The windows may be null; the choice to quit then does nothing beyond closing the prompt.
    if (answer == 1 && m_windows)
        m_windows->requestQuit();
}

// Qt also sends this event when a minimised window is restored, so the calendars can be asked for
// many times; a list that hasn't changed leaves the picker alone.
void AppleSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->appeared();
}
