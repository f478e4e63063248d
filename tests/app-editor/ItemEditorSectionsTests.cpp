// The editor's sections and dialogs on screen (offscreen), driven by their object names.
#include "editor/ItemEditorIdentifiers.h"
#include "editor/ItemEditorView.h"
#include "editor/WarrantySection.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "models/ListActions.h"
#include "persistence/ModelContext.h"
#include "shell/FocusedValues.h"
#include "shell/ScreenFactories.h"
#include "store/AttachmentLimits.h"
#include "support/app/AppServicesFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
namespace Id = ItemEditorIdentifiers;

template <class T = QWidget> T* find(QWidget& root, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root.findChild<T*>(QLatin1String(name));
}

QStringList buttonTexts(QWidget& root, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (auto* button : root.findChildren<QPushButton*>(QLatin1String(name)))
        texts.append(button->text());
    return texts;
}

bool showsText(QWidget& root, const QString& text)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->text() == text && !label->isHidden())
            return true;
    return false;
}

QPushButton* tab(QWidget& editor, const QString& raw)
{
    return find<QPushButton>(editor, (QString::fromLatin1(Id::warrantyTabPrefix) + raw).toLatin1().constData());
}

TEST(ItemEditorWarranties, EachTabOffersWhatItsKindAllowsAndDeletionWaitsForConfirmation)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    // Given a new item: one manufacturer draft, shown on the first tab, with no add button.
    EXPECT_TRUE(buttonTexts(editor, Id::warrantyAdd).isEmpty());
    ASSERT_NE(find(editor, Id::warrantyProvider), nullptr);

    // The other tabs start empty and add one draft; only "Extension payante" offers more.
    struct Case {
        const char* raw;
        QStringList afterAdding;
    };
    for (const Case& c : { Case { "Vendeur", {} }, Case { "Extension", { "Ajouter une autre extension" } } }) {
        SCOPED_TRACE(c.raw);
        QTest::mouseClick(tab(editor, QString::fromUtf8(c.raw)), Qt::LeftButton);
        EXPECT_EQ(buttonTexts(editor, Id::warrantyAdd), QStringList { "Ajouter" });
        EXPECT_TRUE(showsText(editor, QStringLiteral("Aucune garantie de ce type.")));
        QTest::mouseClick(find<QPushButton>(editor, Id::warrantyAdd), Qt::LeftButton);
        EXPECT_EQ(buttonTexts(editor, Id::warrantyAdd), c.afterAdding);
    }
    EXPECT_EQ(editor.form().warrantyDrafts().size(), 3);

    // "Supprimer cette garantie" only asks; "Annuler" keeps the draft, "Supprimer" removes it.
    app.prompts.answerNext(QStringLiteral("Annuler"));
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDelete), Qt::LeftButton);
    EXPECT_EQ(editor.form().warrantyDrafts().size(), 3);
    app.prompts.answerNext(QStringLiteral("Supprimer"));
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDelete), Qt::LeftButton);
    EXPECT_EQ(editor.form().warrantyDrafts().size(), 2);
    EXPECT_EQ(app.prompts.alertTitles(), (QStringList { "Supprimer cette garantie ?", "Supprimer cette garantie ?" }));

    // With the legal tab selected, removing the last legal draft selects the manufacturer's.
    editor.form().addWarrantyDraft(WarrantyKind::legal);
    QTest::mouseClick(tab(editor, QString::fromUtf8("Légale")), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>(editor, Id::warrantyProvider)->text(), QStringLiteral("Vendeur"));
    EXPECT_EQ(find(editor, Id::warrantyContract), nullptr); // neither contract number nor document
    EXPECT_EQ(find(editor, Id::warrantyDocument), nullptr);
    app.prompts.answerNext(QStringLiteral("Supprimer"));
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDelete), Qt::LeftButton);
    EXPECT_EQ(tab(editor, QString::fromUtf8("Légale")), nullptr);
    EXPECT_EQ(editor.warrantySection()->tab(), WarrantyKind::manufacturer);
    EXPECT_TRUE(tab(editor, QStringLiteral("Fabricant"))->isChecked());
}

TEST(ItemEditorWarranties, TypingInARowKeepsItsFieldAndEditsTheDraftInPlace)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    auto* provider = find<QLineEdit>(editor, Id::warrantyProvider);
    QTest::keyClicks(provider, QStringLiteral("Bosch"));
    EXPECT_EQ(find<QLineEdit>(editor, Id::warrantyProvider), provider); // not built again
    EXPECT_EQ(editor.form().warrantyDrafts().first().providerName, QStringLiteral("Bosch"));
    auto* alert = find<QComboBox>(editor, Id::warrantyAlert);
    EXPECT_EQ(alert->currentText(), QStringLiteral("1 mois"));
    alert->activated(1);
    EXPECT_EQ(editor.form().warrantyDrafts().first().alertLeadDays, 1);
}

TEST(ItemEditorLifecycle, TheExitDateAndResalePriceFollowTheState)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    struct Case {
        LifecycleStatus state;
        bool exitDate;
        bool resalePrice;
    };
    for (const Case& c : { Case { LifecycleStatus::sold, true, true }, Case { LifecycleStatus::given, true, false },
             Case { LifecycleStatus::discarded, true, false }, Case { LifecycleStatus::active, false, false } }) {
        SCOPED_TRACE(int(c.state));
        editor.form().setLifecycle(c.state);
        EXPECT_EQ(!find(editor, Id::lifecycleDate)->isHidden(), c.exitDate);
        EXPECT_EQ(!find(editor, Id::resalePrice)->parentWidget()->isHidden(), c.resalePrice);
    }
    // Showing the exit date stores nothing.
    EXPECT_EQ(editor.form().lifecycleDate(), std::nullopt);
}

TEST(ItemEditorContracts, ANewItemCollectsContractsAStoredItemAttachesAndDetachesAtOnce)
{
    AppServicesFixture app;
    ModelContext& context = *app.services.context;
    auto contract = [&](const QString& name) {
        auto* c = context.create<SharedWarrantyExtension>();
        c->setContractName(name);
        return c;
    };
    SharedWarrantyExtension* home = contract(QStringLiteral("Multirisque habitation"));
    contract(QStringLiteral("Assurance carte"));
    auto* item = context.create<WarrantyItem>();
    item->setTitle(QStringLiteral("Four"));
    context.save();
    const auto menuTexts = [](QWidget& editor) {
        QMenu* menu = find<QToolButton>(editor, Id::contractsMenu)->menu();
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        return texts;
    };
    const auto choose = [](QWidget& editor, const QString& name) {
        QMenu* menu = find<QToolButton>(editor, Id::contractsMenu)->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == name)
                action->trigger();
    };

    // A new item: the menu lists the contracts by name; a chosen one waits, its cross removes it.
    ItemEditorView fresh(app.services, std::nullopt, {});
    EXPECT_EQ(menuTexts(fresh), (QStringList { "Assurance carte", "Multirisque habitation", "—", "Nouveau contrat…" }));
    choose(fresh, QStringLiteral("Multirisque habitation"));
    ASSERT_EQ(fresh.form().contratsEnAttente().size(), 1);
    EXPECT_EQ(menuTexts(fresh), (QStringList { "Assurance carte", "—", "Nouveau contrat…" }));
    EXPECT_TRUE(home->coveredItems().isEmpty());
    QTest::mouseClick(find<QToolButton>(fresh, Id::contractDetach), Qt::LeftButton);
    EXPECT_TRUE(fresh.form().contratsEnAttente().isEmpty());
    EXPECT_TRUE(app.prompts.alerts().isEmpty());

    // A stored item: chosen is attached at once; the cross asks, and "Détacher" detaches.
    ItemEditorView stored(app.services, item->id(), {});
    choose(stored, QStringLiteral("Multirisque habitation"));
    EXPECT_EQ(home->coveredItems(), QList<WarrantyItem*> { item });
    app.prompts.answerNext(QString::fromUtf8("Détacher"));
    QTest::mouseClick(find<QToolButton>(stored, Id::contractDetach), Qt::LeftButton);
    EXPECT_TRUE(home->coveredItems().isEmpty());
    EXPECT_EQ(app.prompts.alertTitles(),
        QStringList { QString::fromUtf8("Détacher « Multirisque habitation » de cet appareil ?") });
    EXPECT_FALSE(stored.hasUnsavedInput());
}

TEST(ItemEditorActions, SaveIsOfferedToTheMenuOnlyWithATitleAndReturnSavesOutsideTheNotes)
{
    AppServicesFixture app;
    QWidget window;
    int closed = 0;
    auto* editor = new ItemEditorView(
        app.services, std::nullopt, [&] { ++closed; }, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // shortcuts answer in the active window
    const auto published = [&] {
        return FocusedValues::forWindow(&window)->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions);
    };
    ASSERT_NE(published(), nullptr);
    EXPECT_FALSE(published()->save);
    EXPECT_EQ(find<QPushButton>(*editor, Id::save)->toolTip(),
        QString::fromUtf8("Renseignez les champs marqués « Requis » pour enregistrer."));

    // Return in the notes is a new line; in the title field it saves once a title exists.
    auto* notes = find<QPlainTextEdit>(*editor, Id::notes);
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(editor->form().notes(), QStringLiteral("\n"));
    auto* title = find<QLineEdit>(*editor, Id::title);
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(closed, 0);
    QTest::keyClicks(title, QStringLiteral("Perceuse"));
    ASSERT_NE(published(), nullptr);
    EXPECT_TRUE(published()->save);
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app.services.context->fetch<WarrantyItem>().size(), 1);
}

TEST(ItemEditorActions, QuickCreationSelectsTheNewRecordAndIsOfferedOnlyWithAnEditor)
{
    AppServicesFixture app;
    app.services.screens->referenceEditor = nullptr;
    {
        ItemEditorView editor(app.services, std::nullopt, {});
        EXPECT_EQ(find(editor, Id::createVendor), nullptr); // no reference editor to open
    }
    // A reference editor that stores a vendor as soon as it is opened.
    app.services.screens->referenceEditor
        = [](AppServices& services, QWidget* parent, ScreenFactories::ReferenceKind kind, std::optional<QUuid>,
              std::function<void(QUuid)> onSave) -> QDialog* {
        if (kind != ScreenFactories::ReferenceKind::vendor)
            return nullptr;
        auto* sheet = new QDialog(parent);
        QObject::connect(sheet, &QDialog::finished, sheet, [&services, onSave] {
            auto* vendor = services.context->create<Vendor>();
            vendor->setCompanyName(QStringLiteral("Darty"));
            services.context->save();
            onSave(vendor->id());
        });
        return sheet;
    };
    ItemEditorView editor(app.services, std::nullopt, {});
    QTest::mouseClick(find<QPushButton>(editor, Id::createVendor), Qt::LeftButton);
    auto* sheet = editor.findChild<QDialog*>();
    ASSERT_NE(sheet, nullptr);
    sheet->accept();
    ASSERT_NE(editor.form().vendor(), nullptr);
    EXPECT_EQ(editor.form().vendor()->companyName(), QStringLiteral("Darty"));
    EXPECT_EQ(find<QComboBox>(editor, Id::vendor)->currentText(), QStringLiteral("Darty"));
}

TEST(ItemEditorActions, ASerialImageTooLargeIsRefusedInTheSerialAlert)
{
    AppServicesFixture app;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("label.png"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(AttachmentLimits::maximumBytes + 1);
    }
    ItemEditorView editor(app.services, std::nullopt, {});
    editor.form().setSerialNumber(QStringLiteral("typed"));
    app.prompts.answerNextFile(big);
    QTest::mouseClick(find<QPushButton>(editor, Id::scanSerial), Qt::LeftButton);
    ASSERT_EQ(app.prompts.alertTitles(), QStringList { QString::fromUtf8("Numéro de série") });
    EXPECT_FALSE(app.prompts.alerts().first().alert.message.isEmpty());
    EXPECT_EQ(editor.form().serialNumber(), QStringLiteral("typed"));
    // A cancelled panel shows nothing.
    QTest::mouseClick(find<QPushButton>(editor, Id::scanSerial), Qt::LeftButton);
    EXPECT_EQ(app.prompts.alerts().size(), 1);
}
} // namespace
