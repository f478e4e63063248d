// The fixed tables of the demonstration household.
#pragma once

#include "model/LifecycleStatus.h"
#include "model/RepairCaseStatus.h"
#include "model/Repairability.h"

#include <QList>
#include <optional>

namespace SampleDataSeeder
{

// One device; French texts are looked up in the application's string table when used, except
// the brand (also the manufacturer), the model and the serial, used as they stand.
struct Sample {
    const char* title;
    const char* category; // an ItemCategory raw value
    const char* brand;
    const char* manufacturer;
    const char* model;
    const char* serial;
    const char* vendor;
    int daysAgo;
    int warrantyMonths;
    double price;
    const char* extensionProvider; // nullptr: no extension
    int extensionMonths;
    bool renewable;
    std::optional<Repairability> repairability;
    std::optional<double> replacementValue;
    LifecycleStatus lifecycle;
    std::optional<int> lifecycleDaysAgo;
    std::optional<double> resalePrice;
};

struct SampleTag {
    const char* name;
    const char* colorHex;
};

struct SampleContract {
    const char* name;
    const char* provider;
    QList<int> coveredRows;
    int startDaysAgo;
    int months;
    double cost;
};

struct SampleRepair {
    int row;
    const char* summary;
    const char* provider;
    int openedDaysAgo;
    double cost;
    RepairCaseStatus status;
};

const QList<Sample>& samples();
const QList<SampleTag>& sampleTags();
const QList<SampleContract>& sampleContracts();
const QList<SampleRepair>& sampleRepairs();
// Expected lifespan in months by untranslated category name; nothing for other names.
std::optional<qint64> categoryLifespan(const QString& category);
// The support telephone of each brand name; nothing for other names.
std::optional<QString> manufacturerPhone(const QString& name);

inline constexpr const char* buyerFirstName = "Camille";
inline constexpr const char* buyerLastName = "Durand";
inline constexpr const char* contactVendor = "Magasin d’électroménager";
inline constexpr const char* contactName = "Julien Martin";
inline constexpr const char* contactPhone = "01 84 60 21 37";
inline constexpr const char* contactEmail = "service-client@electromenager.example";
inline constexpr const char* contactAddress = "12 rue des Lilas, 69003 Lyon";
inline constexpr const char* savedSearchName = "Cuisine";
inline constexpr const char* savedSearchCategory = "Électroménager";
inline constexpr const char* manufacturerNote = "Dépôt en centre agréé, facture d’achat exigée.";
inline constexpr int receiptRow = 3;

} // namespace SampleDataSeeder
