// The brand, manufacturer and vendor intents: creation, update, deletion, listing and warranty ends.
#include "IntentFixture.h"

#include "format/Formatting.h"
#include "shortcuts/BrandIntents.h"
#include "shortcuts/ManufacturerIntents.h"
#include "shortcuts/VendorIntents.h"

using ReferenceIntentsTest = IntentFixture;

TEST_F(ReferenceIntentsTest, CreatingTrimsTheNameAndDropsBlankOptionalTexts)
{
    CreateBrandIntent brand;
    // Surrounding white space includes line breaks and tabs, not just spaces; the trimmed name is
    // also the one shown in the dialog.
    brand.name = QStringLiteral("  Dyson\n");
    // On creation a blank optional text becomes nullopt, not an empty string, so readers of the
    // entity have one way to see that a field is absent.
    brand.website = QStringLiteral("  ");
    const IntentResult<BrandEntity> createdBrand = brand.perform(store);
    EXPECT_EQ(createdBrand.dialog.text, QStringLiteral("La marque Dyson a été créée."));
    EXPECT_EQ(createdBrand.value.website, std::nullopt);

    CreateManufacturerIntent manufacturer;
    manufacturer.name = QStringLiteral(" Seb ");
    manufacturer.supportPhone = QStringLiteral(" 0800 ");
    manufacturer.notes = QStringLiteral(" \n ");
    const IntentResult<ManufacturerEntity> createdManufacturer = manufacturer.perform(store);
    EXPECT_EQ(createdManufacturer.dialog.text, QStringLiteral("Le fabricant Seb a été créé."));
    EXPECT_EQ(createdManufacturer.value.supportPhone, QStringLiteral("0800"));
    EXPECT_EQ(createdManufacturer.value.notes, std::nullopt);

    CreateVendorIntent vendor;
    vendor.companyName = QStringLiteral("\tDarty ");
    // The address is trimmed but its form isn't checked: text without an "@" is stored as given.
    vendor.email = QStringLiteral(" pas-une-adresse ");
    const IntentResult<VendorEntity> createdVendor = vendor.perform(store);
    EXPECT_EQ(createdVendor.dialog.text, QStringLiteral("Le vendeur Darty a été créé."));
    EXPECT_EQ(createdVendor.value.email, QStringLiteral("pas-une-adresse"));

    // Running the same intent again adds a second brand with the same name. Names aren't unique,
    // so code that needs one particular brand has to go by its identifier.
    brand.perform(store);
    EXPECT_EQ(stored<Brand>(), 2);
}

TEST_F(ReferenceIntentsTest, ANameOfBlanksIsRequiredOnCreationAndUpdateAndStoresNothing)
{
    // These records give the updates below a real target. An update looks up its record before it
    // checks the name, so without them the error would be notFound instead of required.
    const Brand* brand = makeBrand(QStringLiteral("Dyson"));
    const Manufacturer* manufacturer = makeManufacturer(QStringLiteral("Seb"));
    const Vendor* vendor = makeVendor(QStringLiteral("Darty"));
    const QString blank = QStringLiteral(" \n\t ");

    EXPECT_EQ(errorOf([&] {
        CreateBrandIntent { blank, std::nullopt }.perform(store);
    }),
        ReferenceIntentError::required(QStringLiteral("nom de la marque")));
    EXPECT_EQ(errorOf([&] {
        UpdateBrandIntent { BrandEntity::from(*brand), blank, std::nullopt }.perform(store);
    }),
        ReferenceIntentError::required(QStringLiteral("nom de la marque")));
    EXPECT_EQ(errorOf([&] {
        CreateManufacturerIntent intent;
        intent.name = blank;
        intent.perform(store);
    }),
        ReferenceIntentError::required(QStringLiteral("nom du fabricant")));
    EXPECT_EQ(errorOf([&] {
        // The name is left unset here, while the other updates get a blank one. Both end in the
        // same required error.
        UpdateManufacturerIntent intent;
        intent.manufacturer = ManufacturerEntity::from(*manufacturer);
        intent.perform(store);
    }),
        ReferenceIntentError::required(QStringLiteral("nom du fabricant")));
    EXPECT_EQ(errorOf([&] {
        CreateVendorIntent intent;
        intent.companyName = blank;
        intent.perform(store);
    }),
        ReferenceIntentError::required(QStringLiteral("nom du vendeur")));
    EXPECT_EQ(errorOf([&] {
        UpdateVendorIntent intent;
        intent.vendor = VendorEntity::from(*vendor);
        intent.companyName = blank;
        intent.perform(store);
    }),
        ReferenceIntentError::required(QStringLiteral("nom du vendeur")));

    // One brand is the one made at the start: the refused creation added nothing. The two names
    // read next show that the refused updates didn't touch their records either.
    EXPECT_EQ(stored<Brand>(), 1);
    EXPECT_EQ(store.brandEntities().first().name, QStringLiteral("Dyson"));
    EXPECT_EQ(store.vendorEntities().first().companyName, QStringLiteral("Darty"));
}

TEST_F(ReferenceIntentsTest, AnUpdateWithOnlyANewNameOrBlanksKeepsEveryOtherField)
{
    const Brand* brand = makeBrand(QStringLiteral("Dyson"), QStringLiteral("https://dyson.fr"));
    const Manufacturer* manufacturer = makeManufacturer(QStringLiteral("Seb"));
    const Vendor* vendor = makeVendor(QStringLiteral("Darty"));
    const QString blank = QStringLiteral("  ");

    // A blank means "no change" on an update, whereas on creation it means "no value". The website
    // therefore survives, and passing blanks can't be used to clear a field.
    const BrandEntity updatedBrand
        = UpdateBrandIntent { BrandEntity::from(*brand), QStringLiteral("Dyson"), blank }.perform(store).value;
    EXPECT_EQ(updatedBrand.website, QStringLiteral("https://dyson.fr"));

    UpdateManufacturerIntent manufacturerUpdate;
    manufacturerUpdate.manufacturer = ManufacturerEntity::from(*manufacturer);
    manufacturerUpdate.name = QStringLiteral("Groupe Seb");
    manufacturerUpdate.website = blank;
    const IntentResult<ManufacturerEntity> updatedManufacturer = manufacturerUpdate.perform(store);
    EXPECT_EQ(updatedManufacturer.dialog.text, QStringLiteral("Le fabricant Groupe Seb a été modifié."));
    // The whole entity is compared, so a field lost by the update would show. The website, phone
    // and notes expected here are those the fixture gave the manufacturer. The extra parentheses
    // keep the commas inside the braces from being read as macro arguments.
    EXPECT_EQ(updatedManufacturer.value,
        (ManufacturerEntity { manufacturer->id(), QStringLiteral("Groupe Seb"), QStringLiteral("https://example.fr"),
            QStringLiteral("0800 00 00 00"), QStringLiteral("SAV rapide") }));

    UpdateVendorIntent vendorUpdate;
    vendorUpdate.vendor = VendorEntity::from(*vendor);
    vendorUpdate.companyName = QStringLiteral("Darty Rennes");
    vendorUpdate.phone = blank;
    // The one optional text with content replaces the stored one and is trimmed like the name,
    // while the blank phone leaves the old number in place.
    vendorUpdate.notes = QStringLiteral(" Ouvert le dimanche ");
    const IntentResult<VendorEntity> updatedVendor = vendorUpdate.perform(store);
    EXPECT_EQ(updatedVendor.dialog.text, QStringLiteral("Le vendeur Darty Rennes a été modifié."));
    EXPECT_EQ(updatedVendor.value,
        (VendorEntity { vendor->id(), QStringLiteral("Darty Rennes"), QStringLiteral("1 rue du Port"),
            QStringLiteral("Léa"), QStringLiteral("01 02 03 04 05"), QStringLiteral("lea@example.fr"),
            QStringLiteral("Ouvert le dimanche") }));
}

TEST_F(ReferenceIntentsTest, UpdatingARecordDeletedMeanwhileFailsAndChangesNothing)
{
    EXPECT_EQ(errorOf([&] {
        // The placeholder entity has an identifier that no record in the store carries, which
        // stands for a brand deleted after the user picked it.
        UpdateBrandIntent { BrandEntity::placeholder(), QStringLiteral("X"), std::nullopt }.perform(store);
    }),
        ReferenceIntentError::notFound(QStringLiteral("marque")));
    // No manufacturer is set, so the intent holds a default entity. Its identifier matches no
    // record either, and the result is the same as for the placeholder.
    UpdateManufacturerIntent manufacturer;
    manufacturer.name = QStringLiteral("X");
    EXPECT_EQ(
        errorOf([&] { manufacturer.perform(store); }), ReferenceIntentError::notFound(QStringLiteral("fabricant")));
    UpdateVendorIntent vendor;
    vendor.companyName = QStringLiteral("X");
    EXPECT_EQ(errorOf([&] { vendor.perform(store); }), ReferenceIntentError::notFound(QStringLiteral("vendeur")));
    // The not-found check comes before the name's.
    EXPECT_EQ(
        errorOf([&] { UpdateBrandIntent().perform(store); }), ReferenceIntentError::notFound(QStringLiteral("marque")));
}

TEST_F(ReferenceIntentsTest, DeletingLeavesTheItemsWithoutTheLinkButWithTheirOwnTexts)
{
    Brand* brand = makeBrand(QStringLiteral("Dyson"));
    Vendor* vendor = makeVendor(QStringLiteral("Darty"));
    Manufacturer* manufacturer = makeManufacturer(QStringLiteral("Seb"));
    WarrantyItem* item = makeItem(QStringLiteral("Aspirateur"), now);
    // An item holds its brand twice: as a text of its own and as a link to the brand record. The
    // vendor works the same way. Both are set so that the end of the test can tell what a deletion
    // clears from what it leaves.
    item->setBrand(QStringLiteral("Dyson"));
    item->setBrandEntity(brand);
    item->setVendor(QStringLiteral("Darty"));
    item->setVendorEntity(vendor);
    item->setManufacturer(manufacturer);
    // The links have to be in the store before the deletions, so that the nullptr checks below
    // prove they were cleared and not that they were never saved.
    context()->save();
    const QUuid itemID = item->id();

    DeleteBrandsIntent brands;
    // The same brand twice plus one that doesn't exist are reported as one deletion. The dialog
    // gives the number of records removed, not the size of the selection.
    brands.entities = { BrandEntity::from(*brand), BrandEntity::from(*brand), BrandEntity::placeholder() };
    EXPECT_EQ(brands.perform(store).text, QStringLiteral("1 marque supprimée."));
    DeleteVendorsIntent vendors;
    vendors.entities = { VendorEntity::from(*vendor) };
    EXPECT_EQ(vendors.perform(store).text, QStringLiteral("1 vendeur supprimé."));
    DeleteManufacturersIntent manufacturers;
    manufacturers.entities = { ManufacturerEntity::from(*manufacturer) };
    EXPECT_EQ(manufacturers.perform(store).text, QStringLiteral("1 fabricant supprimé."));
    // An empty selection is no error. The noun stays singular after 0, as French grammar asks.
    EXPECT_EQ(DeleteVendorsIntent().perform(store).text, QStringLiteral("0 vendeur supprimé."));

    // Read through a new context, so the checks see the saved links and not values cached in the
    // objects made above.
    auto fresh = container()->newContext();
    const WarrantyItem* kept = store.item(itemID, *fresh);
    EXPECT_EQ(kept->brandEntity(), nullptr);
    EXPECT_EQ(kept->vendorEntity(), nullptr);
    EXPECT_EQ(kept->manufacturer(), nullptr);
    // The texts outlive the records they were named after, so a device still shows its brand and
    // vendor once the links are gone.
    EXPECT_EQ(kept->brand(), QStringLiteral("Dyson"));
    EXPECT_EQ(kept->vendor(), QStringLiteral("Darty"));
}

TEST_F(ReferenceIntentsTest, ListsCountWithAgreement)
{
    // Zero takes the singular in French, and the plural starts at two: "0 marque", "1 vendeur", "2
    // fabricants". An English-style rule that treats everything but 1 as plural would fail here.
    EXPECT_EQ(ListBrandsIntent().perform(store).dialog.text, QStringLiteral("Vestaloom a trouvé 0 marque."));
    makeManufacturer(QStringLiteral("Seb"));
    makeManufacturer(QStringLiteral("Bosch"));
    const IntentResult<QList<ManufacturerEntity>> manufacturers = ListManufacturersIntent().perform(store);
    EXPECT_EQ(manufacturers.dialog.text, QStringLiteral("Vestaloom a trouvé 2 fabricants."));
    // Bosch was made second but comes first: the list is in name order, not in order of creation.
    EXPECT_EQ(manufacturers.value.first().name, QStringLiteral("Bosch"));
    makeVendor(QStringLiteral("Darty"));
    EXPECT_EQ(ListVendorsIntent().perform(store).dialog.text, QStringLiteral("Vestaloom a trouvé 1 vendeur."));
}

TEST_F(ReferenceIntentsTest, WarrantyEndsListLinkedItemsAndItemsWhoseBrandTextMatchesInAnyCase)
{
    Brand* dyson = makeBrand(QStringLiteral("Dyson"));
    // A second record whose name differs from the first in case alone. The intent is asked about
    // "Dyson", yet the item linked to this twin has to appear too, so comparing brand identifiers
    // isn't enough.
    Brand* twin = makeBrand(QStringLiteral("DYSON"));
    WarrantyItem* linked = makeItem(QStringLiteral("Ventilateur"), paris(2025, 1, 10), 12);
    linked->setBrandEntity(dyson);
    // This item has no link at all and is found through its brand text "dyson".
    WarrantyItem* byText = makeItem(QStringLiteral("aspirateur"), paris(2025, 1, 10), 12);
    byText->setBrand(QStringLiteral("dyson"));
    WarrantyItem* viaTwin = makeItem(QStringLiteral("Sèche-cheveux"), paris(2024, 1, 10), 12);
    viaTwin->setBrandEntity(twin);
    // The control item: its warranty ends as early as the first one listed, so it would show up at
    // once if the brand filter let it through.
    WarrantyItem* other = makeItem(QStringLiteral("Four"), paris(2024, 1, 10), 12);
    other->setBrand(QStringLiteral("Miele"));
    context()->save();

    BrandWarrantyExpirationsIntent intent;
    intent.brand = BrandEntity::from(*dyson);
    const IntentResult<QString> result = intent.perform(store);

    // The earliest end comes first: bought on 10 January 2024 with 12 months, the hair dryer ends
    // on 10 January 2025. The other two both end on 10 January 2026 and are ordered by name
    // without regard to case, so "aspirateur" precedes "Ventilateur". The dates go through
    // Formatting so that the expected text follows the same date format as the intent.
    const QString lines = QStringLiteral("Sèche-cheveux : ") + Formatting::longDate(paris(2025, 1, 10))
        + QStringLiteral("\naspirateur : ") + Formatting::longDate(paris(2026, 1, 10))
        + QStringLiteral("\nVentilateur : ") + Formatting::longDate(paris(2026, 1, 10));
    EXPECT_EQ(result.value, lines);
    // The supporting text holds the count alone, while the full text holds the count, a line break
    // and then the list. The value is the list without the count, for callers that want just the
    // dates.
    EXPECT_EQ(result.dialog.supportingText, QStringLiteral("3 appareils trouvés pour Dyson."));
    EXPECT_EQ(result.dialog.text, QStringLiteral("3 appareils trouvés pour Dyson.\n") + lines);
}

TEST_F(ReferenceIntentsTest, WarrantyEndsOfABrandWithoutDevicesOrGoneAnswerAccordingly)
{
    BrandWarrantyExpirationsIntent intent;
    intent.brand = BrandEntity::from(*makeBrand(QStringLiteral("Miele")));
    const IntentResult<QString> result = intent.perform(store);
    const QString message = QStringLiteral("Aucun appareil de la marque Miele n’a de garantie enregistrée.");
    // With nothing to list, the value carries the same sentence as the dialog instead of an empty
    // string, so whoever reads either one gets an answer.
    EXPECT_EQ(result.value, message);
    EXPECT_EQ(result.dialog.text, message);

    // A brand that isn't in the store is an error, not the "no device" sentence, which is kept for
    // a brand that exists.
    EXPECT_EQ(errorOf([&] { BrandWarrantyExpirationsIntent().perform(store); }),
        ReferenceIntentError::notFound(QStringLiteral("marque")));
}

TEST_F(ReferenceIntentsTest, AFailedSaveLeavesTheStoreAsItWas)
{
    // Nothing has been saved yet, so the failure falls on the save made by the intent itself.
    container()->failNextSave();
    // The parentheses around the expression are needed: the preprocessor doesn't group by braces
    // and would split the macro argument at the comma between the name and nullopt.
    EXPECT_THROW((CreateBrandIntent { QStringLiteral("Dyson"), std::nullopt }.perform(store)), PersistenceError);
    EXPECT_EQ(stored<Brand>(), 0);
}
