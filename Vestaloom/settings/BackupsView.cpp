/*
 * Shows the backup location, the status figures and the list of copies, and keeps them in step
 * with the coordinator. The fixed widgets are built once; after that, signals from the coordinator
 * and the destination store trigger the update methods, which read the current state afresh.
 * Clicks go the other way, to the model or first through a prompt, and their outcome comes back
 * through those signals or as a message shown in an alert. Without a coordinator the pane holds
 * only a placeholder and no model is created.
 */
#include "settings/BackupsView.h"

#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "design/DSColor.h"
#include "design/DSContentUnavailable.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "format/Formatting.h"
#include "settings/BackupFolderImporter.h"
#include "settings/BackupsPaneModel.h"
#include "settings/FileManagerReveal.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Shared by the two empty states: no coordinator at all, and a coordinator without copies.
const QString placeholderSymbol = QStringLiteral("clock.arrow.circlepath");

QPushButton* labelButton(const QString& text, const QString& symbol, const QString& identifier, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    DSSymbol::setButtonSymbol(button, symbol);
    button->setObjectName(identifier);
    button->setAccessibleName(text);
    return button;
}

// A footer that is either a warning in the expired colour or the usual caption.
void setFooter(DSFormSection* section, const std::optional<QString>& warning, const QString& caption)
{
    section->setFooter(warning ? QStringLiteral("⚠ ") + *warning : caption);
    auto* label = static_cast<DSText*>(section->footerLabel());
    // Set in both cases because the label is reused: once a warning clears, the colour has to
    // return to the secondary ink.
    label->setColorToken(warning ? &dsStatusExpired : &dsInkSecondary);
}

QPushButton* copyRow(const BackupsPaneModel& model, const BackupFile& file, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(SettingsIds::backupRow);
    row->setFlat(true);
    // QPushButton derives its size hint from its own text and icon, not from a layout placed in
    // it. This one has neither, so the height is given by hand.
    row->setMinimumHeight(30);
    row->setAccessibleDescription(appText("Restaurer ou supprimer"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    const QString date = model.rowDate(file);
    const QString reason = BackupsPaneModel::reasonLabel(file.reason);
    const QString size = Formatting::byteCountFile(file.byteCount);
    layout->addWidget(new DSText(date, &DSFont::body, &dsInk, row));
    layout->addStretch(1);
    auto* symbol = new DSSymbolView(BackupsPaneModel::reasonSymbol(file.reason), 14, &dsInkSecondary, row);
    layout->addWidget(symbol);
    layout->addWidget(new DSText(reason, &DSFont::body, &dsInkSecondary, row));
    auto* bytes = new DSText(size, &DSFont::numeric, &dsInkSecondary, row);
    // The shared minimum width and the right alignment line the sizes up as a column, as long as
    // none needs more than 60.
    bytes->setMinimumWidth(60);
    bytes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(bytes);
    // Read as one element.
    row->setAccessibleName(QStringList { date, reason, size }.join(QStringLiteral(", ")));
    // Clicks on the labels and the symbol go to the row itself. Has to come after all of them are
    // created, or a later one would be missed.
    for (QWidget* child : row->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}
} // namespace

BackupsView::BackupsView(BackupCoordinator* backups, PromptService& prompts, QWidget* parent)
    : QWidget(parent)
    , m_prompts(prompts)
{
    setObjectName(SettingsIds::backupsPane);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The early return leaves the model and the form's widgets uncreated, so code that can run in
    // this state has to test m_model first, as showEvent() does.
    if (!backups) {
        layout->addWidget(new DSContentUnavailable(placeholderSymbol, appText("Aucune sauvegarde"), QString(), this));
        return;
    }
    // Must exist before buildForm(), which reads the coordinator through it. As a child of this
    // widget it is deleted along with it.
    m_model = new BackupsPaneModel(*backups, QTimeZone::systemTimeZone(), this);
    buildForm();
}

void BackupsView::buildForm()
{
    BackupCoordinator& backups = m_model->coordinator();
    auto* form = new SettingsForm(this);
    layout()->addWidget(form);

    m_location = form->addSection();
    QWidget* name = SettingsRows::row();
    m_locationName = SettingsRows::labeledValue(name, appText("Emplacement"), QString(), SettingsIds::backupLocation);
    m_location->addRow(name);
    m_locationButtons = SettingsRows::wrappingRow();
    auto* change = labelButton(appText("Changer d’emplacement…"), QStringLiteral("folder"),
        SettingsIds::backupChangeFolder, m_locationButtons);
    m_reveal = labelButton(appText("Afficher dans le gestionnaire de fichiers"), QStringLiteral("magnifyingglass"),
        SettingsIds::backupReveal, m_locationButtons);
    m_thisComputer = labelButton(appText("Revenir à cet ordinateur"), QStringLiteral("internaldrive"),
        SettingsIds::backupThisComputer, m_locationButtons);
    for (QPushButton* button : { change, m_reveal, m_thisComputer })
        m_locationButtons->layout()->addWidget(button);
    m_location->addRow(m_locationButtons);
    // Left empty here; updateLocation() supplies the text, either the caption or the store's
    // problem.
    m_location->setFooter(QString());
    m_location->footerLabel()->setObjectName(SettingsIds::backupLocationFooter);

    m_status = form->addSection(appText("État"));
    QWidget* last = SettingsRows::row();
    m_last = SettingsRows::labeledValue(last, appText("Dernière sauvegarde"), QString(), SettingsIds::backupLast);
    QWidget* count = SettingsRows::row();
    m_count = SettingsRows::labeledValue(count, appText("Copies conservées"), QString(), SettingsIds::backupCount);
    QWidget* weight = SettingsRows::row();
    m_attachments = SettingsRows::labeledValue(
        weight, appText("Poids des pièces jointes"), QString(), SettingsIds::backupAttachments);
    m_status->addRow(last);
    m_status->addRow(count);
    m_status->addRow(weight);
    QWidget* now = SettingsRows::row();
    m_backupNow = labelButton(
        appText("Sauvegarder maintenant"), QStringLiteral("arrow.clockwise"), SettingsIds::backupNow, now);
    m_working = new QProgressBar(now);
    m_working->setObjectName(SettingsIds::backupWorking);
    // A range of 0 to 0 makes QProgressBar a busy indicator. The pane knows only whether work is
    // under way, not how far it has come.
    m_working->setRange(0, 0);
    m_working->setTextVisible(false);
    m_working->setMaximumWidth(60);
    m_working->setAccessibleName(appText("Sauvegarde en cours…"));
    now->layout()->addWidget(m_backupNow);
    now->layout()->addWidget(m_working);
    // QLayout has no addStretch(), hence the cast; it relies on SettingsRows::row() using a
    // QHBoxLayout.
    static_cast<QHBoxLayout*>(now->layout())->addStretch(1);
    m_status->addRow(now);
    m_status->setFooter(QString());
    m_status->footerLabel()->setObjectName(SettingsIds::backupStatusFooter);

    // A host of its own keeps the list's place in the form while rebuildCopies() replaces what is
    // inside it.
    m_copiesHost = new QWidget();
    m_copiesLayout = new QVBoxLayout(m_copiesHost);
    m_copiesLayout->setContentsMargins(0, 0, 0, 0);
    form->addWidget(m_copiesHost);

    connect(change, &QPushButton::clicked, this, &BackupsView::chooseFolder);
    // The folder is resolved again at the click, since it may have become unavailable after the
    // button was shown. In that case the click does nothing.
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        if (const auto folder = m_model->coordinator().destination().resolvedDirectory())
            FileManagerReveal::reveal(*folder);
    });
    connect(m_thisComputer, &QPushButton::clicked, m_model, &BackupsPaneModel::backToThisComputer);
    connect(m_backupNow, &QPushButton::clicked, m_model, &BackupsPaneModel::backupNow);
    connect(&backups.destination(), &BackupDestinationStore::changed, this, &BackupsView::updateLocation);
    // Work under way touches all three parts: the location buttons, the backup button with its
    // progress bar, and the rows, which are created enabled or disabled.
    connect(&backups, &BackupCoordinator::isWorkingChanged, this, [this] {
        updateLocation();
        updateStatus();
        rebuildCopies();
    });
    connect(&backups, &BackupCoordinator::needsDestinationChoiceChanged, this, &BackupsView::updateStatus);
    connect(&backups, &BackupCoordinator::lastErrorChanged, this, &BackupsView::updateStatus);
    // The list is rebuilt too, because its empty state quotes this failure.
    connect(&backups, &BackupCoordinator::scheduledFailureChanged, this, [this] {
        updateStatus();
        rebuildCopies();
    });
    connect(&backups, &BackupCoordinator::attachmentBytesChanged, this, &BackupsView::updateStatus);
    connect(&backups, &BackupCoordinator::backupsChanged, this, [this] {
        updateStatus();
        rebuildCopies();
    });
    connect(m_model, &BackupsPaneModel::messageChanged, this, &BackupsView::showMessage);
    // The signals report only later changes, so the widgets need one first fill from the current
    // state.
    updateLocation();
    updateStatus();
    rebuildCopies();
}

void BackupsView::updateLocation()
{
    BackupCoordinator& backups = m_model->coordinator();
    BackupDestinationStore& destination = backups.destination();
    m_locationName->setText(destination.displayName());
    // Revealing makes sense only while the destination resolves to a directory, and going back to
    // this computer only while a folder is the chosen kind.
    m_reveal->setVisible(destination.resolvedDirectory().has_value());
    m_thisComputer->setVisible(destination.kind() == BackupDestinationStore::Kind::folder);
    // Disables the whole row, so the destination cannot be changed from this pane while the
    // coordinator is working.
    m_locationButtons->setEnabled(!backups.isWorking());
    setFooter(m_location, destination.problem(), appText("Les copies déjà prises restent à l’ancien emplacement."));
}

void BackupsView::updateStatus()
{
    BackupCoordinator& backups = m_model->coordinator();
    m_last->setText(m_model->lastBackupText());
    m_count->setText(m_model->copiesText());
    m_attachments->setText(m_model->attachmentsText());
    // A manual backup needs both an idle coordinator and a destination already chosen. Changes of
    // either condition are connected to this method.
    m_backupNow->setEnabled(!backups.isWorking() && !backups.needsDestinationChoice());
    m_working->setVisible(backups.isWorking());
    setFooter(m_status, m_model->statusWarning(),
        appText("Vestaloom enregistre une copie complète de vos appareils, garanties et pièces jointes chaque jour, et "
                "avant chaque import ou retrait de données. Les copies des sept derniers jours et des quatre dernières "
                "semaines sont conservées."));
}

// Replaces the whole list rather than patching rows. Afterwards the layout holds exactly one
// section: the placeholder if there are no copies, else a row per copy in the coordinator's order.
void BackupsView::rebuildCopies()
{
    // Later, not now: a row may be the sender of the click that led here.
    while (QLayoutItem* item = m_copiesLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() leaves the widget alive until control returns to the event loop, so
            // hiding it keeps the old list from showing beside the new one.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() passes ownership of the item to the caller. Deleting the item does not delete
        // its widget, which is why the widget is handled separately above.
        delete item;
    }
    BackupCoordinator& backups = m_model->coordinator();
    if (backups.backups().isEmpty()) {
        auto* section = new DSFormSection(QString(), m_copiesHost);
        // A promise of the next launch would hide that the launch's own backup failed.
        auto* placeholder = new DSContentUnavailable(placeholderSymbol, appText("Aucune sauvegarde"),
            m_model->scheduledFailureText().value_or(
                appText("La première copie sera prise au prochain lancement de Vestaloom.")));
        placeholder->setObjectName(SettingsIds::backupEmpty);
        section->addRow(placeholder);
        m_copiesLayout->addWidget(section);
        return;
    }
    auto* section = new DSFormSection(appText("Copies"), m_copiesHost);
    for (const BackupFile& file : backups.backups()) {
        QPushButton* row = copyRow(*m_model, file, nullptr);
        // Fixed when the row is created; the rebuild on isWorkingChanged is what enables the rows
        // again.
        row->setEnabled(!backups.isWorking());
        // The file is captured by value, because the click comes long after the loop variable is
        // gone and the coordinator's list may have changed by then.
        connect(row, &QPushButton::clicked, this, [this, file] { chooseCopy(file); });
        section->addRow(row);
    }
    m_copiesLayout->addWidget(section);
}

void BackupsView::chooseCopy(const BackupFile& file)
{
    PromptService::Alert alert;
    alert.title = m_model->dialogTitle(file);
    alert.message = appText(
        "Restaurer ajoute ce qui manque sans rien remplacer ni effacer. Une copie de l’état actuel est prise avant.");
    alert.buttons = { { appText("Restaurer cette sauvegarde"), PromptService::Role::accept, {} },
        { appText("Supprimer cette sauvegarde"), PromptService::Role::destructive, {} },
        { appText("Annuler"), PromptService::Role::cancel, {} } };
    alert.style = PromptService::Style::information;
    // The case numbers follow the order of alert.buttons: 0 restores, 1 deletes, and "Annuler" at
    // 2 falls to the default. Reordering the buttons means renumbering the cases. Deletion follows
    // at once, with no further question from this class.
    switch (m_prompts.ask(this, alert)) {
    case 0:
        m_model->restore(file);
        break;
    case 1:
        m_model->deleteBackup(file);
        break;
    default:
        break;
    }
}

void BackupsView::chooseFolder()
{
    // A closed picker or a refused folder leaves the destination as it was, so there is nothing to
    // refresh.
    if (BackupFolderImporter::run(m_prompts, this, m_model->coordinator().destination()))
        m_model->refresh();
}

// Runs on each messageChanged, its own reset included: clearing the message at the end emits again
// and re-enters here, where the empty check stops it. The reset also lets the same text appear
// twice in a row, since setMessage() ignores an unchanged value.
void BackupsView::showMessage()
{
    // A copy, so the text stays the same even if the model's message changes while the alert is
    // open.
    const auto message = m_model->message();
    if (!message)
        return;
    m_prompts.inform(this, appText("Sauvegardes"), *message);
    m_model->setMessage(std::nullopt);
}

// Qt also sends show events when a minimised window is restored, so the refresh can run many times
// in the life of the pane.
void BackupsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model)
        m_model->refresh();
}
