/*
 * Serves the demonstration household from constant tables, each built on the first call of its
 * function and returned by reference, valid until the program ends. The device list is the base:
 * contracts and repairs point into it by zero-based position, and its category and brand texts are
 * the keys of the two lookup functions. Nothing checks these links, so a change to the device list
 * must be carried through to the other tables by hand.
 */
#include "integrations/SampleDataTables.h"

#include <QHash>
#include <QString>

namespace SampleDataSeeder
{

// The position of a row is its identity. Contracts name rows 0, 1, 3, 4, 8, 12, 14 and 15, repairs
// name rows 7 and 10, and receiptRow is 3, so append new devices at the end: inserting or
// reordering would attach those records to other devices without an error.
const QList<Sample>& samples()
{
    using L = LifecycleStatus;
    using R = Repairability;
    // Values follow the field order of Sample. Ages are in days and warranties in months, which
    // varies the time left: 24 months are 730 or 731 days, so an age of 710 leaves about 20 days,
    // 730 falls at the very end and 1700 is long past. An empty {} is an absent value, not zero.
    // The last two columns are filled only when the device has left the household: the sound bar,
    // 540 days old, was sold 30 days ago for 320.
    static const QList<Sample> rows {
        { "Ordinateur portable 16 pouces", "Informatique", "Pomelo", "Pomelo", "PB16-M3", "PMLTEST001",
            "Boutique du fabricant", 365, 24, 2799.0, "Extension constructeur", 12, false, R::complex, 2999.0,
            L::active, {}, {} },
        { "Ordinateur de bureau", "Informatique", "Pomelo", "Pomelo", "PD24-M1", "PMLTEST002", "Boutique du fabricant",
            710, 24, 1229.0, nullptr, 0, false, R::complex, 1329.0, L::active, {}, {} },
        { "Téléviseur OLED 65 pouces", "Audio/Vidéo", "Lumina", "Lumina", "LX65-OLED", "LUMTEST003", "Grande surface",
            900, 24, 1899.0, nullptr, 0, false, R::notRepairable, 1699.0, L::active, {}, {} },
        { "Lave-vaisselle encastrable", "Électroménager", "Frescal", "Frescal", "FDW-600", "FRSTEST004",
            "Magasin d’électroménager", 400, 24, 849.0, "Contrat d’entretien", 36, true, R::easy, 899.0, L::active, {},
            {} },
        { "Perceuse-visseuse sans fil", "Outillage", "Bricotec", "Bricotec", "BT-18V", "BRTTEST005",
            "Magasin de bricolage", 180, 36, 289.0, nullptr, 0, false, R::easy, {}, L::active, {}, {} },
        { "Barre de son", "Audio/Vidéo", "Sonalis", "Sonalis", "SB-500", "SNLTEST006", "Magasin multimédia", 540, 24,
            549.0, nullptr, 0, false, R::complex, 499.0, L::sold, 30, 320.0 },
        { "Tablette graphique", "Informatique", "Graphix", "Graphix", "GX-PRO13", "GRXTEST007", "Site du fabricant",
            300, 36, 689.0, nullptr, 0, false, R::complex, {}, L::active, {}, {} },
        { "Imprimante laser couleur", "Informatique", "Printo", "Printo", "PL-220C", "PRTTEST008", "Vente en ligne",
            1700, 24, 329.0, nullptr, 0, false, R::easy, 279.0, L::active, {}, {} },
        { "Réfrigérateur américain", "Électroménager", "Glacia", "Glacia", "GA-900X", "GLCTEST009", "Grande surface",
            620, 24, 2499.0, "Extension revendeur", 24, false, R::easy, 2299.0, L::active, {}, {} },
        { "Enceinte connectée", "Audio/Vidéo", "Sonalis", "Sonalis", "SC-2", "SNLTEST010", "Magasin multimédia", 250,
            24, 419.0, nullptr, 0, false, R::notRepairable, 399.0, L::given, 60, {} },
        { "Aspirateur robot", "Électroménager", "Robonet", "Robonet", "RB-7S", "RBNTEST011", "Site du fabricant", 730,
            24, 699.0, nullptr, 0, false, R::easy, 749.0, L::active, {}, {} },
        { "Vélo à assistance électrique", "Véhicule", "Cyclea", "Cyclea", "CY-E28", "CYCTEST012", "Magasin de sport",
            709, 24, 1899.0, nullptr, 0, false, R::easy, 1999.0, L::active, {}, {} },
        { "Tondeuse autoportée", "Outillage", "Verdix", "Verdix", "VT-92", "VRDTEST013", "Jardinerie", 520, 24, 1099.0,
            nullptr, 0, false, R::complex, 1199.0, L::active, {}, {} },
        { "Appareil photo hybride", "Audio/Vidéo", "Optica", "Optica", "OP-Z7", "OPTTEST014", "Magasin photo", 320, 24,
            2899.0, nullptr, 0, false, {}, {}, L::active, {}, {} },
        { "Four à micro-ondes", "Électroménager", "Cuisor", "Cuisor", "CM-25", "CSRTEST015", "Magasin d’électroménager",
            680, 24, 799.0, nullptr, 0, false, R::easy, 849.0, L::discarded, 15, {} },
        { "Écran 27 pouces", "Informatique", "Pomelo", "Pomelo", "PM-27K", "PMLTEST016", "Boutique du fabricant", 150,
            24, 1469.0, nullptr, 0, false, R::complex, 1549.0, L::active, {}, {} },
    };
    return rows;
}

const QList<SampleTag>& sampleTags()
{
    // Seeding finds existing records by name, so a tag renamed here no longer matches the one
    // already stored.
    static const QList<SampleTag> tags {
        { "Professionnel", "#6C5CE7" },
        { "Maison", "#00A86B" },
        { "Important", "#E74C3C" },
    };
    return tags;
}

const QList<SampleContract>& sampleContracts()
{
    // No row appears in two contracts, and none starts before its newest device was bought: the
    // first began 150 days ago, the age of row 15, the newest of rows 0, 1 and 15.
    static const QList<SampleContract> contracts {
        { "Contrat multi-appareils", "Constructeur", { 0, 1, 15 }, 150, 24, 12.99 },
        { "Contrat d’entretien", "Magasin d’électroménager", { 3, 8, 14 }, 300, 36, 8.9 },
        { "Extension revendeur", "Magasin de bricolage", { 4, 12 }, 60, 24, 4.5 },
    };
    return contracts;
}

const QList<SampleRepair>& sampleRepairs()
{
    // Row 10 is the robot vacuum and row 7 the laser printer. Each provider repeats the vendor
    // text of its row, and each case opened after the purchase, 12 days ago against an age of 730
    // for the vacuum.
    static const QList<SampleRepair> repairs {
        { 10, "Batterie qui ne tient plus la charge", "Site du fabricant", 12, 89.0, RepairCaseStatus::diagnosed },
        { 7, "Bourrage papier permanent", "Vente en ligne", 40, 210.0, RepairCaseStatus::reported },
    };
    return repairs;
}

std::optional<qint64> categoryLifespan(const QString& category)
{
    // Keys must match the category texts of the device rows exactly, accents and case included.
    // Months: 60 is five years.
    static const QHash<QString, qint64> lifespans {
        { QStringLiteral("Informatique"), 60 },
        { QStringLiteral("Audio/Vidéo"), 84 },
        { QStringLiteral("Électroménager"), 120 },
        { QStringLiteral("Outillage"), 120 },
        { QStringLiteral("Véhicule"), 96 },
    };
    // The iterator is tested before it is read, so an unknown category gives nothing rather than
    // the 0 a plain value() would return.
    const auto found = lifespans.constFind(category);
    return found == lifespans.constEnd() ? std::nullopt : std::optional<qint64>(found.value());
}

std::optional<QString> manufacturerPhone(const QString& name)
{
    // One entry for each of the thirteen brands in the device rows; a new brand without an entry
    // here simply gets no telephone.
    static const QHash<QString, QString> phones {
        { QStringLiteral("Pomelo"), QStringLiteral("01 70 10 20 01") },
        { QStringLiteral("Lumina"), QStringLiteral("01 70 10 20 02") },
        { QStringLiteral("Frescal"), QStringLiteral("01 70 10 20 03") },
        { QStringLiteral("Bricotec"), QStringLiteral("01 70 10 20 04") },
        { QStringLiteral("Sonalis"), QStringLiteral("01 70 10 20 05") },
        { QStringLiteral("Graphix"), QStringLiteral("01 70 10 20 06") },
        { QStringLiteral("Printo"), QStringLiteral("01 70 10 20 07") },
        { QStringLiteral("Glacia"), QStringLiteral("01 70 10 20 08") },
        { QStringLiteral("Robonet"), QStringLiteral("01 70 10 20 09") },
        { QStringLiteral("Cyclea"), QStringLiteral("01 70 10 20 10") },
        { QStringLiteral("Verdix"), QStringLiteral("01 70 10 20 11") },
        { QStringLiteral("Optica"), QStringLiteral("01 70 10 20 12") },
        { QStringLiteral("Cuisor"), QStringLiteral("01 70 10 20 13") },
    };
    const auto found = phones.constFind(name);
    return found == phones.constEnd() ? std::nullopt : std::optional<QString>(found.value());
}

} // namespace SampleDataSeeder
