// The closed value sets: raw values as a storage format, canonical matching, fixed lists.
#include "support/ModelPrinting.h"

#include <gtest/gtest.h>

namespace
{

// Rewrites accented letters as a base letter and a combining mark: é becomes e followed by U+0301.
// The result is canonically the same text with different code points, which a plain comparison of
// code units would treat as different.
QString decomposed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_D);
}

// The raw values are a storage format: every stored record holds them, so they must not drift.
TEST(ValueEnumerations, RawValuesAndSymbolsInDeclaredOrder)
{
    // The case list is pinned first, because the raw values and symbols below are compared by
    // position in that order.
    EXPECT_EQ(allCases<ItemCategory>(),
        (QList<ItemCategory> { ItemCategory::computing, ItemCategory::appliance, ItemCategory::vehicle,
            ItemCategory::tools, ItemCategory::audioVideo, ItemCategory::other }));
    QStringList raws, symbols;
    for (ItemCategory c : allCases<ItemCategory>()) {
        raws << rawValue(c);
        symbols << symbol(c);
        // The identifier is the raw value itself, so changing a raw value would change the
        // identity as well.
        EXPECT_EQ(id(c), rawValue(c));
    }
    EXPECT_EQ(
        raws, (QStringList { "Informatique", "Électroménager", "Véhicule", "Outillage", "Audio/Vidéo", "Autre" }));
    EXPECT_EQ(
        symbols, (QStringList { "desktopcomputer", "washer", "car", "wrench.and.screwdriver", "tv", "shippingbox" }));

    EXPECT_EQ(allCases<WarrantyStatus>(),
        (QList<WarrantyStatus> { WarrantyStatus::valid, WarrantyStatus::expiringSoon, WarrantyStatus::expired,
            WarrantyStatus::renewalRequired }));
    // The lists are shared between the sections, so each one must start by emptying them or the
    // earlier values would still be in front.
    raws.clear();
    symbols.clear();
    QList<WarrantyStatusColor> colors;
    for (WarrantyStatus s : allCases<WarrantyStatus>()) {
        raws << rawValue(s);
        symbols << symbol(s);
        colors << color(s);
    }
    EXPECT_EQ(raws, (QStringList { "Valide", "Expire bientôt", "Expirée", "Renouvellement requis" }));
    EXPECT_EQ(symbols,
        (QStringList { "checkmark.shield.fill", "exclamationmark.triangle.fill", "xmark.shield.fill",
            "arrow.triangle.2.circlepath" }));
    // The colours follow the declared order too: the third status, "Expirée", pairs with the third
    // colour, red.
    EXPECT_EQ(colors,
        (QList<WarrantyStatusColor> { WarrantyStatusColor::green, WarrantyStatusColor::orange, WarrantyStatusColor::red,
            WarrantyStatusColor::purple }));

    raws.clear();
    symbols.clear();
    for (Repairability r : allCases<Repairability>()) {
        raws << rawValue(r);
        symbols << symbol(r);
    }
    EXPECT_EQ(raws, (QStringList { "Non", "Facile", "Compliqué" }));
    EXPECT_EQ(symbols, (QStringList { "xmark.circle", "wrench", "wrench.and.screwdriver" }));

    raws.clear();
    symbols.clear();
    for (LifecycleStatus l : allCases<LifecycleStatus>()) {
        raws << rawValue(l);
        symbols << symbol(l);
    }
    EXPECT_EQ(raws, (QStringList { "Actif", "Vendu", "Donné", "Jeté" }));
    EXPECT_EQ(symbols, (QStringList { "checkmark.circle", "eurosign.circle", "gift", "trash" }));

    raws.clear();
    symbols.clear();
    QStringList names;
    for (WarrantyKind k : allCases<WarrantyKind>()) {
        raws << rawValue(k);
        symbols << symbol(k);
        names << localizedName(k);
    }
    EXPECT_EQ(raws, (QStringList { "Fabricant", "Vendeur", "Extension", "Légale" }));
    EXPECT_EQ(symbols, (QStringList { "building.2", "storefront", "doc.text", "checkmark.seal" }));
    // For this type the display name is separate from the stored text: "Fabricant" is stored and
    // "Garantie constructeur" is shown. The wording shown can change without touching stored
    // records, but the raw value cannot.
    EXPECT_EQ(names,
        (QStringList { "Garantie constructeur", "Garantie du vendeur", "Extension payante", "Garantie légale" }));
}

TEST(ValueEnumerations, RepairAndSavedSearchRawValues)
{
    QStringList raws;
    for (RepairCaseKind k : allCases<RepairCaseKind>())
        raws << rawValue(k);
    // The last value contains U+2019, written as an escape because it is easily mistaken for the
    // ASCII apostrophe.
    EXPECT_EQ(
        raws, (QStringList { "Réparation", "Sinistre de garantie", QStringLiteral("Sinistre d\u2019assurance") }));

    raws.clear();
    QList<bool> closed;
    for (RepairCaseStatus s : allCases<RepairCaseStatus>()) {
        raws << rawValue(s);
        closed << isClosed(s);
    }
    EXPECT_EQ(raws,
        (QStringList { "Signalé", "Diagnostiqué", "En attente de pièces", "En réparation", "Terminé", "Annulé" }));
    // Only the last two statuses, "Terminé" and "Annulé", close a case. The flags line up with the
    // raw values above.
    EXPECT_EQ(closed, (QList<bool> { false, false, false, false, true, true }));

    raws.clear();
    for (SavedItemFilterSort s : allCases<SavedItemFilterSort>())
        raws << rawValue(s);
    EXPECT_EQ(
        raws, (QStringList { "expirationAscending", "purchaseDateDescending", "titleAscending", "valueDescending" }));
}

TEST(ValueEnumerations, ReadingAStoredTextMatchesOnlyCanonicallyEqualRawValues)
{
    struct Case {
        const char* why;
        QString text;
        std::optional<ItemCategory> expected;
    };
    // Composed and decomposed accents are the same text and match. Case, spaces and a missing
    // accent are real differences: "Electroménager" begins with a plain E, so it gives no value.
    // The escaped entry fixes the composed form whatever form the source file itself uses.
    const Case cases[] = {
        { "exact raw value", "Autre", ItemCategory::other },
        { "lower case", "autre", std::nullopt },
        { "trailing space", "Autre ", std::nullopt },
        { "leading space", " Autre", std::nullopt },
        { "unaccented first letter", "Electroménager", std::nullopt },
        { "composed accent", QStringLiteral("\u00C9lectrom\u00E9nager"), ItemCategory::appliance },
        { "decomposed accents", decomposed("Électroménager"), ItemCategory::appliance },
        { "empty text", "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // An unknown text gives an empty optional here. Choosing a fallback is left to the typed
        // views of the records, such as RepairCase::kind.
        EXPECT_EQ(fromRawValue<ItemCategory>(c.text), c.expected);
    }

    // The other types are sampled with the same kinds of near miss, so that canonical matching is
    // not proved for ItemCategory alone.
    EXPECT_EQ(fromRawValue<WarrantyKind>(decomposed("Légale")), WarrantyKind::legal);
    EXPECT_EQ(fromRawValue<WarrantyKind>("Legale"), std::nullopt);
    EXPECT_EQ(fromRawValue<LifecycleStatus>("Donné"), LifecycleStatus::given);
    EXPECT_EQ(fromRawValue<LifecycleStatus>("Donne"), std::nullopt);
    EXPECT_EQ(fromRawValue<WarrantyStatus>("Expire bientot"), std::nullopt);
    EXPECT_EQ(fromRawValue<RepairCaseStatus>(""), std::nullopt);
    EXPECT_EQ(fromRawValue<RepairCaseKind>("Réparation"), RepairCaseKind::repair);
    // The apostrophe's code point counts: only U+2019 is the insurance claim.
    EXPECT_EQ(fromRawValue<RepairCaseKind>("Sinistre d'assurance"), std::nullopt);
    EXPECT_EQ(
        fromRawValue<RepairCaseKind>(QStringLiteral("Sinistre d\u2019assurance")), RepairCaseKind::insuranceClaim);
    // Saved sort keys are case-sensitive as well: a capital E is enough to make the key unknown.
    EXPECT_EQ(fromRawValue<SavedItemFilterSort>("ExpirationAscending"), std::nullopt);
}

TEST(ValueEnumerations, WarrantyKindListsAndNames)
{
    // Display order is not declared order: legal is declared last but shown first, and the other
    // three keep their relative order.
    EXPECT_EQ(WarrantyKinds::displayOrder(),
        (QList<WarrantyKind> {
            WarrantyKind::legal, WarrantyKind::manufacturer, WarrantyKind::seller, WarrantyKind::supplemental }));
    // The legal warranty is left out, so a list built from this offers only the manufacturer,
    // seller and supplemental kinds.
    EXPECT_EQ(WarrantyKinds::userAddable(),
        (QList<WarrantyKind> { WarrantyKind::manufacturer, WarrantyKind::seller, WarrantyKind::supplemental }));
    EXPECT_EQ(localizedName(WarrantyKind::legal), "Garantie légale");
    // The stored text and identifier stay "Légale" although the name shown is "Garantie légale".
    EXPECT_EQ(rawValue(WarrantyKind::legal), "Légale");
    EXPECT_EQ(id(WarrantyKind::legal), "Légale");
    // Without a translation the French raw value is its own display name.
    EXPECT_EQ(localizedName(ItemCategory::audioVideo), "Audio/Vidéo");
    EXPECT_EQ(localizedName(RepairCaseStatus::awaitingParts), "En attente de pièces");
}

TEST(ValueEnumerations, HashesFollowTheRawValue)
{
    // The hash must equal that of the raw text under the same seed, here 7. Hashing the numeric
    // enum value instead would fail this check.
    EXPECT_EQ(qHash(LifecycleStatus::given, 7), qHash(QStringLiteral("Donné"), 7));
    QSet<WarrantyStatus> seen { WarrantyStatus::valid, WarrantyStatus::valid, WarrantyStatus::expired };
    // Three entries with valid given twice leave two distinct values.
    EXPECT_EQ(seen.size(), 2);
}

} // namespace
