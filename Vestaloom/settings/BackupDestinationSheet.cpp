/*
 * Builds a window-modal dialog that asks where backups are kept and answers it with two full-width
 * buttons. The first hands over to BackupFolderImporter, which may end without touching the store;
 * the second writes the app-private choice into the store directly. Neither button closes the
 * dialog, and reject() does nothing, so the code that shows it has to close it once the store has
 * a choice. The click handlers hold the store and the prompt service by reference, so both must
 * outlive the dialog.
 */
#include "settings/BackupDestinationSheet.h"

#include "backup/BackupDestinationStore.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "settings/BackupFolderImporter.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// DSText takes the address of a function without arguments as its font. DSFont::style needs the
// style as an argument, so this wrapper fixes it to the caption.
QFont sheetCaptionFont()
{
    return DSFont::style(DSTextStyle::caption);
}

// A plain button the whole width: the symbol in the accent colour, the title over its subtitle.
QPushButton* option(const QString& title, const QString& subtitle, const QString& symbol, const QString& identifier)
{
    auto* button = new QPushButton();
    button->setObjectName(identifier);
    // The button has no text of its own, only child labels, so assistive tools need the name and
    // description set here.
    button->setAccessibleName(title);
    button->setAccessibleDescription(subtitle);
    button->setFlat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(10);
    layout->addWidget(new DSSymbolView(symbol, 22, &dsAccent, button), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addWidget(new DSText(title, &DSFont::rowTitle, &dsInk, button));
    auto* detail = new DSText(subtitle, &sheetCaptionFont, &dsInkSecondary, button);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    // Mouse events pass through the symbol and labels, so the whole surface acts as one button.
    // This has to follow the creation of the children, since findChildren() finds only those that
    // already exist.
    for (QWidget* child : button->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label wraps, so the button's height follows its content, not a one-line default.
    button->setMinimumHeight(layout->sizeHint().height());
    return button;
}
} // namespace

BackupDestinationSheet::BackupDestinationSheet(
    BackupDestinationStore& destination, PromptService& prompts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(SettingsIds::destinationSheet);
    setWindowTitle(appText("Vos sauvegardes"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(460, 380);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);

    auto* intro = new DSText(appText("Vestaloom enregistre chaque jour une copie complète de vos appareils et de leurs "
                                     "pièces jointes. Où souhaitez-vous la ranger ?"),
        &DSFont::body, &dsInk);
    intro->setWordWrap(true);
    form->addSection()->addRow(intro);

    DSFormSection* folder = form->addSection();
    QPushButton* chooseFolder = option(appText("Choisir un dossier…"),
        appText("Un dossier synchronisé, un dossier de cet ordinateur, ou un disque externe."),
        QStringLiteral("folder"), SettingsIds::chooseFolder);
    folder->addRow(chooseFolder);
    folder->setFooter(appText("Vos données restent alors récupérables même si cet ordinateur tombe en panne."));
    // The cast is unchecked: it holds only while the section builds its footer label as a DSText.
    static_cast<DSText*>(folder->footerLabel())->setFontToken(&sheetCaptionFont);

    DSFormSection* device = form->addSection();
    QPushButton* thisDevice = option(appText("Sur cet ordinateur"),
        appText(
            "Dans les données de l’app. Protège d’une fausse manœuvre, mais pas d’une panne de cet ordinateur — sauf "
            "si une sauvegarde du système est active."),
        QStringLiteral("internaldrive"), SettingsIds::thisDevice);
    device->addRow(thisDevice);
    device->setFooter(appText("Ce choix se modifie à tout moment dans Réglages › Sauvegardes."));
    static_cast<DSText*>(device->footerLabel())->setFontToken(&sheetCaptionFont);

    connect(chooseFolder, &QPushButton::clicked, this,
        [this, &destination, &prompts] { BackupFolderImporter::run(prompts, this, destination); });
    connect(thisDevice, &QPushButton::clicked, this, [&destination] { destination.chooseAppPrivate(); });
}

// QDialog sends Escape and a window close through this slot, and ignores the close event if the
// dialog is still visible afterwards. For the same reason close() has no effect from code;
// accept(), done() or hide() still end the sheet.
void BackupDestinationSheet::reject()
{
    // Only a choice ends the sheet.
}
