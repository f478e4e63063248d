// The editor sheets: required fields, trimming per kind, one save, failures that keep the sheet open.
#include "app-reference/ReferenceFixture.h"
#include "design/DSSymbol.h"
#include "reference/CategoryEditor.h"
#include "reference/CategorySymbolChoice.h"
#include "reference/ColorField.h"
#include "reference/DeviceWarrantyEditor.h"
#include "reference/DocumentAttachmentRow.h"
#include "reference/ReferenceEditorIds.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceScreens.h"
#include "reference/SharedContractEditor.h"
#include "reference/SimpleReferenceEditors.h"
#include "shell/FormHelpers.h"
#include "store/AttachmentLimits.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace
{
using Kind = ScreenFactories::ReferenceKind;

// Replaces the whole text of a field found by its object name, whether it has one line or several.
// Setting the text emits the change signals, so the sheet checks its required fields again as it
// would after typing. An unknown name records a failure and lets the test go on.
void type(QWidget* sheet, const QString& field, const QString& text)
{
    if (auto* line = sheet->findChild<QLineEdit*>(field))
        line->setText(text);
    else if (auto* area = sheet->findChild<QPlainTextEdit*>(field))
        area->setPlainText(text);
    else
        ADD_FAILURE() << "no field " << field.toStdString();
}

QPushButton* saveButton(QWidget* sheet)
{
    return sheet->findChild<QPushButton*>(ReferenceIds::editorSave);
}

// The tooltip expected on a disabled save button, for the kinds that explain themselves there.
const QString missingHelp = QStringLiteral("Renseignez les champs marqués « Requis » pour enregistrer.");
} // namespace

// Collects what the sheets report and owns the sheets. Members of this class are destroyed before
// the base destructor runs, so the sheets held here are already gone when the base deletes the
// dialogs still open, and none is deleted twice.
class ReferenceEditorsTest : public ReferenceFixture
{
protected:
    // Makes the sheet through the seam, as the tables and the item editor do.
    ReferenceEditorSheet* sheet(Kind kind, std::optional<QUuid> id = std::nullopt)
    {
        QDialog* dialog
            = makeReferenceEditorSheet(services(), nullptr, kind, id, [this](QUuid saved) { savedIds.append(saved); });
        dialogs.emplace_back(dialog);
        // The cast is not checked at run time. Tests that cast further, to one editor class, must
        // ask for the kind that belongs to it.
        return static_cast<ReferenceEditorSheet*>(dialog);
    }

    // Ids in the order of the successful saves, across all sheets of one test.
    QList<QUuid> savedIds;
    // Declared after the ids, so destroyed before them: the list that the callbacks write to
    // outlives the sheets.
    std::vector<std::unique_ptr<QDialog>> dialogs;
};

TEST_F(ReferenceEditorsTest, RequiredFieldsDisableTheSaveButtonPerKind)
{
    // One text that must block the save and one that must allow it. The help flag is false for the
    // buyer, whose button has no tooltip in either state.
    struct Case {
        const char* name;
        Kind kind;
        QString field;
        QString missing;
        QString present;
        bool help;
    };
    const Case cases[] = {
        { "brand name, trimmed of newlines", Kind::brand, EditorFieldIds::name, " \n\t", "a", true },
        { "tag name", Kind::tag, EditorFieldIds::name, "  ", "a", true },
        { "category name", Kind::category, EditorFieldIds::name, "\n", "a", true },
        { "vendor company", Kind::vendor, EditorFieldIds::name, " \n", "a", true },
        { "buyer names", Kind::buyer, EditorFieldIds::firstName, " \n", "a", false },
        // Only blanks and tabs are trimmed for the test: a newline counts as a name.
        { "manufacturer name", Kind::manufacturer, EditorFieldIds::name, " \t ", "\n", true },
        { "contract name", Kind::sharedContract, EditorFieldIds::name, "\t \t", "\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReferenceEditorSheet* s = sheet(c.kind);
        type(s, c.field, c.missing);
        EXPECT_FALSE(saveButton(s)->isEnabled());
        EXPECT_EQ(saveButton(s)->toolTip(), c.help ? missingHelp : QString());
        // Calling save directly goes round the disabled button, so the sheet itself has to refuse.
        // No round saves anything, which is why the list can be checked as empty each time.
        s->save(); // Return does nothing either
        EXPECT_TRUE(savedIds.isEmpty());
        type(s, c.field, c.present);
        EXPECT_TRUE(saveButton(s)->isEnabled());
        // Once the field is filled, the explanation gives way to the button's plain name.
        EXPECT_EQ(saveButton(s)->toolTip(), c.help ? QStringLiteral("Enregistrer") : QString());
    }
}

TEST_F(ReferenceEditorsTest, BuyerSheetShowsWhyItCannotSave)
{
    // The sheet is never opened, so isVisible would be false for each of its children. isHidden
    // tells whether the hint itself was hidden.
    auto* s = static_cast<BuyerEditor*>(sheet(Kind::buyer));
    EXPECT_FALSE(s->missingHint()->isHidden());
    // One of the two names is enough: the last name alone removes the hint.
    type(s, EditorFieldIds::lastName, QStringLiteral("D"));
    EXPECT_TRUE(s->missingHint()->isHidden());
}

TEST_F(ReferenceEditorsTest, TextsAreStoredByEachKindsOwnRule)
{
    // Brand: name and web site trimmed, a blank web site absent.
    ReferenceEditorSheet* s = sheet(Kind::brand);
    // Only the ends are trimmed. The two blanks inside the name must survive, giving "Ma  rque".
    type(s, EditorFieldIds::name, QStringLiteral("  Ma  rque \n"));
    type(s, EditorFieldIds::website, QStringLiteral("   "));
    s->save();
    // value(0) gives a null pointer for an empty list, so a sheet that stored nothing fails at the
    // assertion and does not crash. The other kinds below are read the same way.
    const Brand* brand = context().fetch<Brand>().value(0);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->name(), "Ma  rque");
    EXPECT_EQ(brand->websiteURL(), std::nullopt);
    // The creation date comes from the pinned clock, so it can be compared exactly.
    EXPECT_EQ(brand->createdAt(), app.pinnedNow());

    // Buyer: names trimmed (one may be empty), address trimmed with its inner newlines.
    s = sheet(Kind::buyer);
    type(s, EditorFieldIds::firstName, QStringLiteral(" Ana "));
    type(s, EditorFieldIds::address, QStringLiteral("\n 1 rue A\n75000 Paris  \n"));
    s->save();
    const Buyer* buyer = context().fetch<Buyer>().value(0);
    ASSERT_NE(buyer, nullptr);
    EXPECT_EQ(buyer->firstName(), "Ana");
    // The last name was never typed and is stored as an empty text, which must not leave a stray
    // blank in the display name.
    EXPECT_EQ(buyer->lastName(), "");
    EXPECT_EQ(buyer->displayName(), "Ana");
    EXPECT_EQ(buyer->address(), "1 rue A\n75000 Paris");

    // Vendor: every optional text made of blanks is absent.
    s = sheet(Kind::vendor);
    type(s, EditorFieldIds::name, QStringLiteral(" Darty "));
    type(s, EditorFieldIds::phone, QStringLiteral(" 01 02 "));
    type(s, EditorFieldIds::email, QStringLiteral(" \n"));
    type(s, EditorFieldIds::notes, QStringLiteral(" \n "));
    s->save();
    const Vendor* vendor = context().fetch<Vendor>().value(0);
    ASSERT_NE(vendor, nullptr);
    EXPECT_EQ(vendor->companyName(), "Darty");
    EXPECT_EQ(vendor->phone(), "01 02");
    EXPECT_EQ(vendor->email(), std::nullopt);
    EXPECT_EQ(vendor->notes(), std::nullopt);

    // Manufacturer: the name as typed, the optional texts trimmed.
    s = sheet(Kind::manufacturer);
    type(s, EditorFieldIds::name, QStringLiteral("  Bosch "));
    type(s, EditorFieldIds::website, QStringLiteral(" bosch.fr "));
    type(s, EditorFieldIds::notes, QStringLiteral(" \n"));
    s->save();
    const Manufacturer* maker = context().fetch<Manufacturer>().value(0);
    ASSERT_NE(maker, nullptr);
    // The blanks at both ends stay, unlike in the brand's and the vendor's names.
    EXPECT_EQ(maker->name(), "  Bosch ");
    EXPECT_EQ(maker->websiteURL(), "bosch.fr");
    EXPECT_EQ(maker->notes(), std::nullopt);
    // Each successful save reports its id once, in the order the sheets were saved.
    EXPECT_EQ(savedIds, (QList<QUuid> { brand->id(), buyer->id(), vendor->id(), maker->id() }));
}

TEST_F(ReferenceEditorsTest, EditingKeepsIdentityAndClearsRemovedTexts)
{
    Vendor* stored = vendor(QStringLiteral("Fnac"));
    stored->setNotes(QStringLiteral("ancien"));
    save();
    // Taken before the edit, as the stored object itself is changed by it.
    const QDateTime created = stored->createdAt();
    ReferenceEditorSheet* s = sheet(Kind::vendor, stored->id());
    EXPECT_EQ(s->windowTitle(), "Modifier le vendeur");
    // Emptying a field that had a text must remove the old value, not leave it in place.
    type(s, EditorFieldIds::notes, QString());
    s->save();
    // Still one vendor: an edit writes to the existing record and inserts no second one.
    ASSERT_EQ(context().fetchCount<Vendor>(), 1);
    EXPECT_EQ(stored->notes(), std::nullopt);
    EXPECT_EQ(stored->createdAt(), created);
    EXPECT_EQ(savedIds, QList<QUuid> { stored->id() });
}

TEST_F(ReferenceEditorsTest, AFailedSaveKeepsTheSheetOpenAndTheNextAttemptCreatesAgain)
{
    ReferenceEditorSheet* s = sheet(Kind::tag);
    // The sheet has to be open, or the visibility checks below would say nothing about closing.
    s->show();
    type(s, EditorFieldIds::name, QStringLiteral("Travail"));
    failNextSave();
    s->save();
    EXPECT_TRUE(s->isVisible());
    // The tag created for the failed attempt must not stay in the context. Otherwise the second
    // attempt would end with two tags where one is expected.
    EXPECT_EQ(context().fetchCount<ItemTag>(), 0);
    EXPECT_TRUE(savedIds.isEmpty());
    EXPECT_EQ(app.prompts.alertTitles(), QStringList { "Enregistrement impossible" });
    // What was typed is still there, so the user can try again without entering it anew.
    EXPECT_EQ(s->findChild<QLineEdit*>(EditorFieldIds::name)->text(), "Travail");
    s->save();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(context().fetchCount<ItemTag>(), 1);
    EXPECT_EQ(savedIds.size(), 1);
}

TEST_F(ReferenceEditorsTest, ColoursWriteBackAsTheirOwnText)
{
    // A new tag starts with #6C5CE7; an untouched colour keeps its stored text.
    ReferenceEditorSheet* s = sheet(Kind::tag);
    type(s, EditorFieldIds::name, QStringLiteral("Neuf"));
    s->save();
    EXPECT_EQ(context().fetch<ItemTag>().value(0)->colorHex(), "#6C5CE7");
    // The list holds both ends of the range and the values around the middle, 7F and 80, where a
    // conversion that rounds differently on the way back would shift a digit.
    for (const char* hex : { "#FF7F00", "#4A90E2", "#010203", "#FEFDFC", "#808080", "#000000", "#FFFFFF" }) {
        SCOPED_TRACE(hex);
        ItemTag* stored = tag(QStringLiteral("t"), QString::fromLatin1(hex));
        EquipmentCategory* kind = category(QStringLiteral("c"));
        kind->setColorHex(QString::fromLatin1(hex));
        save();
        // Saved without touching anything, so a difference could only come from reading the colour
        // and writing it again.
        sheet(Kind::tag, stored->id())->save();
        EXPECT_EQ(stored->colorHex(), QString::fromLatin1(hex));
        sheet(Kind::category, kind->id())->save();
        EXPECT_EQ(kind->colorHex(), QString::fromLatin1(hex));
    }
    // An unreadable text is written as the fallback colour; one half is truncated to 127.
    ItemTag* broken = tag(QStringLiteral("b"), QStringLiteral("#GG0000"));
    save();
    // The exception to the untouched rule: a text that cannot be read as a colour is not kept but
    // replaced at the first save.
    sheet(Kind::tag, broken->id())->save();
    EXPECT_EQ(broken->colorHex(), "#4A90E2");
    // One half of 255 is 127.5. Cutting it gives 127, written 7F, while rounding would give 80.
    EXPECT_EQ(hexText(QColor::fromRgbF(1, 0.5, 0)), "#FF7F00");
}

TEST_F(ReferenceEditorsTest, CategoryLifetimeIsWrittenOnlyWhenChanged)
{
    // Lifetimes are stored in months but edited in whole years. Without a step the stored months
    // must come back as they were; with one, the months expected are the years times twelve.
    struct Case {
        const char* name;
        std::optional<qint64> stored;
        int shownYears;
        QString shownText;
        std::optional<int> stepTo;
        std::optional<qint64> saved;
    };
    // Years are rounded to the nearest, halves upwards: 18 / 12 = 1.5 shows 2, 6 / 12 = 0.5 shows
    // 1, and 5 / 12 shows 0. Writing the shown years back would turn 18 months into 24 and erase
    // the 5, which the untouched cases rule out. Stepping to 0 stores no lifetime, and 40 years
    // give 480 months.
    const Case cases[] = {
        { "18 months, untouched, stay 18 months", 18, 2, "2 an(s)", std::nullopt, 18 },
        { "5 months, untouched, are not erased", 5, 0, "Non renseignée", std::nullopt, 5 },
        { "6 months show one year", 6, 1, "1 an(s)", std::nullopt, 6 },
        { "120 months, stepped to 3 years", 120, 10, "10 an(s)", 3, 36 },
        { "stepped down to nothing", 24, 2, "2 an(s)", 0, std::nullopt },
        { "none, stepped to the top", std::nullopt, 0, "Non renseignée", 40, 480 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EquipmentCategory* stored = category(QStringLiteral("Cuisine"), c.stored);
        save();
        auto* s = static_cast<CategoryEditor*>(sheet(Kind::category, stored->id()));
        EXPECT_EQ(s->lifespan()->value(), c.shownYears);
        EXPECT_EQ(s->lifespanText()->text(), c.shownText);
        if (c.stepTo)
            s->lifespan()->setValue(*c.stepTo);
        // The name changes in each case, so the months cannot stay the same merely because nothing
        // was saved.
        type(s, EditorFieldIds::name, QStringLiteral("Cuisine 2"));
        s->save();
        EXPECT_EQ(stored->expectedLifespanMonths(), c.saved);
        EXPECT_EQ(stored->name(), "Cuisine 2");
    }
    EXPECT_EQ(CategoryEditor::initialYears(18), 2);
    EXPECT_EQ(CategoryEditor::initialYears(0), 0);
}

TEST_F(ReferenceEditorsTest, NewCategoryStartsAsOtherWithTheDefaultColour)
{
    auto* s = static_cast<CategoryEditor*>(sheet(Kind::category));
    // Only the name is typed in this test, so the other stored values are the sheet's own
    // defaults. The colour differs from the one a new tag starts with.
    EXPECT_EQ(s->symbolPicker()->currentData().toString(), "shippingbox");
    EXPECT_EQ(s->symbolPicker()->currentText(), "Autre");
    EXPECT_EQ(s->lifespanText()->text(), "Non renseignée");
    type(s, EditorFieldIds::name, QStringLiteral(" Jeux "));
    s->save();
    const EquipmentCategory* saved = context().fetch<EquipmentCategory>().value(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name(), "Jeux");
    EXPECT_EQ(saved->symbol(), "shippingbox");
    EXPECT_EQ(saved->colorHex(), "#4A90E2");
    EXPECT_EQ(saved->expectedLifespanMonths(), std::nullopt);
}

TEST_F(ReferenceEditorsTest, ASymbolOutsideTheCatalogueIsOfferedAsTheCurrentIcon)
{
    // Neither an empty symbol nor one from the catalogue adds a choice; only a foreign symbol
    // makes a thirteenth.
    EXPECT_EQ(CategorySymbols::choices(QString()).size(), 12);
    EXPECT_EQ(CategorySymbols::choices(QStringLiteral("leaf")).size(), 12);
    // Each catalogue entry must name a symbol that the design library knows.
    for (const CategorySymbolChoice& choice : CategorySymbols::catalogue())
        EXPECT_TRUE(DSSymbol::isKnown(choice.symbol)) << choice.symbol.toStdString();
    EquipmentCategory* stored = category(QStringLiteral("Étoiles"), std::nullopt, QStringLiteral("star"));
    save();
    auto* s = static_cast<CategoryEditor*>(sheet(Kind::category, stored->id()));
    QComboBox* picker = s->symbolPicker();
    // The twelve of the catalogue and the stored "star", placed first so that it starts out
    // selected.
    ASSERT_EQ(picker->count(), 13);
    EXPECT_EQ(picker->itemText(0), "Icône actuelle");
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(picker->currentData().toString(), "star");
    // This index is valid only while the extra entry is there. Choosing another icon removes that
    // entry and moves the others up, so the text is compared afterwards and not the index.
    const int garden = picker->findData(QStringLiteral("leaf"));
    picker->setCurrentIndex(garden);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it by hand to have the choice handled.
    emit picker->activated(garden);
    EXPECT_EQ(picker->count(), 12);
    EXPECT_EQ(picker->currentText(), "Jardin");
    s->save();
    EXPECT_EQ(stored->symbol(), "leaf");
}

// What a keyboard user types as soon as a sheet opens lands in its first field.
TEST_F(ReferenceEditorsTest, ANewSheetOpensWithItsFirstFieldFocused)
{
    struct Case {
        Kind kind;
        QString first;
    };
    const Case cases[] = { { Kind::brand, EditorFieldIds::name }, { Kind::vendor, EditorFieldIds::name },
        { Kind::manufacturer, EditorFieldIds::name }, { Kind::tag, EditorFieldIds::name },
        { Kind::category, EditorFieldIds::name }, { Kind::buyer, EditorFieldIds::firstName } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ReferenceEditorSheet* s = sheet(c.kind);
        s->show();
        s->activateWindow();
        // Keyboard focus needs an active window, and activation arrives asynchronously, so the
        // test waits for it before asking for the focused widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The keys go to whichever widget has the focus, not to the expected field. A wrong first
        // focus therefore leaves that field without the text.
        QTest::keyClicks(focused, QStringLiteral("Miele"));
        EXPECT_EQ(s->findChild<QLineEdit*>(c.first)->text(), QStringLiteral("Miele"));
        // Closes this sheet before the next one asks for activation.
        s->reject();
    }
}

TEST_F(ReferenceEditorsTest, AnEmptySymbolStaysEmptyUntilOneIsPicked)
{
    EquipmentCategory* stored = category(QStringLiteral("Divers"), std::nullopt, QString());
    save();
    auto* s = static_cast<CategoryEditor*>(sheet(Kind::category, stored->id()));
    QComboBox* picker = s->symbolPicker();
    // An empty symbol gets no "Icône actuelle" entry, unlike a foreign one.
    EXPECT_EQ(picker->count(), 12);
    EXPECT_EQ(picker->currentIndex(), -1) << "no entry stands for an empty symbol";
    // Renaming with the picker untouched shows that having no selection is not saved as the first
    // entry.
    type(s, EditorFieldIds::name, QStringLiteral("Divers et variés"));
    s->save();
    EXPECT_EQ(stored->name(), "Divers et variés");
    EXPECT_EQ(stored->symbol(), QString());

    s = static_cast<CategoryEditor*>(sheet(Kind::category, stored->id()));
    picker = s->symbolPicker();
    picker->setCurrentIndex(0);
    // Once an entry has really been picked, its symbol replaces the empty one.
    emit picker->activated(0);
    s->save();
    EXPECT_EQ(stored->symbol(), CategorySymbols::catalogue().first().symbol);
}

TEST_F(ReferenceEditorsTest, WarrantyEditorStoresTheProviderAsTypedAndTrimsTheContract)
{
    DeviceWarranty* stored = warranty(item(QStringLiteral("Four")), QStringLiteral("Bosch"), app.pinnedNow());
    stored->setAlertLeadDays(10); // none of the choices
    save();
    ReferenceEditorSheet* s = sheet(Kind::deviceWarranty, stored->id());
    // A lead time of 10 days matches no entry, so nothing is selected. The save below must still
    // keep the 10.
    EXPECT_EQ(s->findChild<QComboBox*>(EditorFieldIds::alert)->currentIndex(), -1);
    type(s, EditorFieldIds::provider, QStringLiteral(" \t"));
    EXPECT_FALSE(saveButton(s)->isEnabled());
    // The leading blank is stored as typed, whereas a contract number made of blanks becomes
    // absent.
    type(s, EditorFieldIds::provider, QStringLiteral(" SAV Bosch"));
    type(s, EditorFieldIds::contract, QStringLiteral("  "));
    s->save();
    EXPECT_EQ(stored->providerName(), " SAV Bosch");
    EXPECT_EQ(stored->contractNumber(), std::nullopt);
    EXPECT_EQ(stored->alertLeadDays(), 10);
    // The end date passes through the sheet without being shifted.
    EXPECT_EQ(stored->endDate(), app.pinnedNow());
    // A device warranty can only be edited here: without an id the factory returns no sheet. It is
    // called directly because the helper would store and cast the result.
    EXPECT_EQ(makeReferenceEditorSheet(services(), nullptr, Kind::deviceWarranty, std::nullopt, {}), nullptr);
}

TEST_F(ReferenceEditorsTest, DocumentsAreReadUpToTheLimit)
{
    QTemporaryDir folder;
    // Makes a file of an exact size by resizing it, without preparing that many bytes in the test.
    // The file is closed when the local object goes, before its path is used.
    const auto file = [&](const char* name, qint64 size) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
        return f.fileName();
    };
    DeviceWarranty* stored = warranty(item(QStringLiteral("Four")), QStringLiteral("Bosch"), app.pinnedNow());
    save();
    auto* s = static_cast<DeviceWarrantyEditor*>(sheet(Kind::deviceWarranty, stored->id()));
    // The limit itself is allowed and one byte more is refused. The answer has to be queued before
    // the file is asked for.
    app.prompts.answerNextFile(file("exact.PDF", AttachmentLimits::maximumBytes));
    s->document()->chooseFile();
    ASSERT_TRUE(s->document()->data());
    EXPECT_EQ(s->document()->data()->size(), AttachmentLimits::maximumBytes);
    EXPECT_EQ(s->document()->extension(), "PDF");
    app.prompts.answerNextFile(file("big.pdf", AttachmentLimits::maximumBytes + 1));
    s->document()->chooseFile();
    EXPECT_EQ(app.prompts.alertTitles(), QStringList { "Erreur" });
    // The refused file ends in lower case and the accepted one in upper case, so "PDF" proves that
    // the earlier document is still held, and also that the case is left alone.
    EXPECT_EQ(s->document()->extension(), "PDF");
    // "Retirer" then "Annuler" keeps the stored document; the warranty changes only at save.
    s->document()->removeDocument();
    // The accepted file was held by the sheet alone, so after its removal the save leaves the
    // warranty without a document.
    s->save();
    EXPECT_EQ(stored->documentData(), std::nullopt);
}

TEST_F(ReferenceEditorsTest, ContractEditorLinksTheChosenItems)
{
    WarrantyItem* oven = item(QStringLiteral("Four"));
    WarrantyItem* tv = item(QStringLiteral("Téléviseur"));
    save();
    // Built directly because the factory helper takes no item to select in advance. The list of
    // dialogs then owns it like the others.
    auto* s = new SharedContractEditor(services(), std::nullopt, oven->id());
    dialogs.emplace_back(s);
    EXPECT_EQ(s->windowTitle(), "Nouveau contrat de garantie");
    EXPECT_EQ(s->selectedItemIDs(), QSet<QUuid> { oven->id() });
    type(s, EditorFieldIds::name, QStringLiteral(" Pack "));
    type(s, EditorFieldIds::notes, QStringLiteral(" \n "));
    s->setItemSelected(tv->id(), true);
    s->save();
    SharedWarrantyExtension* saved = context().fetch<SharedWarrantyExtension>().value(0);
    ASSERT_NE(saved, nullptr);
    // The contract's name is kept as typed, while notes made of blanks become absent. The cost was
    // never entered and stays absent, which is not the same as zero.
    EXPECT_EQ(saved->contractName(), " Pack ");
    EXPECT_EQ(saved->notes(), std::nullopt);
    EXPECT_EQ(saved->cost(), std::nullopt);
    // The selection is a set without order, but the stored items are compared as a list, oven
    // first.
    EXPECT_EQ(saved->coveredItems(), (QList<WarrantyItem*> { oven, tv }));

    auto* edit = static_cast<SharedContractEditor*>(sheet(Kind::sharedContract, saved->id()));
    // A click anywhere on a row turns its switch.
    edit->show();
    QListWidget* rows = edit->itemList();
    ASSERT_NE(rows, nullptr);
    // The item's rectangle is in viewport coordinates, so the click is sent to the viewport and
    // not to the list. It hits the middle of the row, and the oven's selection is turned off.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(0)).center());
    EXPECT_EQ(edit->selectedItemIDs(), QSet<QUuid> { tv->id() });
    // A screen reader names each switch by its item's title, never by its identifier.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(list, nullptr);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i)
        names.append(list->child(i)->text(QAccessible::Name));
    EXPECT_EQ(names, (QStringList { "Four", "Téléviseur" }));
    // The identifier has its own data role: a prefix and the id without braces. Keeping it apart
    // leaves the accessible name to the title.
    EXPECT_EQ(rows->item(1)->data(ReferenceIds::rowIdentifierRole),
        EditorFieldIds::coveredItem + tv->id().toString(QUuid::WithoutBraces));
    // Removes the last selected item: a contract covering nothing can be saved, and both items
    // remain in the store.
    edit->setItemSelected(tv->id(), false);
    edit->save();
    EXPECT_TRUE(saved->coveredItems().isEmpty());
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), 2);
}
