// SampleDataMarker: the note that marks demonstration data, and the test that tells such items apart.
#pragma once

#include "model/WarrantyItem.h"

#include <QList>
#include <QSet>
#include <QString>

class QTranslator;

// The demonstration seeder writes `note()` into the records it creates; the removal of
// demonstration data, the settings screens and the launch-time reference-data pass ask
// `estDuJeu()`. An item is demonstration data when its flag is set or when its notes are
// exactly the marker in any language the core library is translated into, so that items seeded
// under another language are still recognised.
namespace SampleDataMarker
{

// The French marker, the key of its translations.
inline constexpr const char* markerKey = "Donnée de démonstration";

// The core library's translations: the files "VestaloomCore_<code>.qm" of this folder.
inline constexpr const char* translationsFolder = ":/i18n";

// The marker in the core library's string table for the current locale (French when none).
QString note();

// Every form of the marker the test accepts, built once per process (thread-safe) from the
// translations found in translationsFolder, then constant.
const QSet<QString>& valeursConnues();

// The French marker plus its translation in each table; a table without the key gives the key
// itself. Texts are kept in composed form (NFC), the form the test compares in.
QSet<QString> valeursConnues(const QList<const QTranslator*>& tables);

// True when the flag is set, else when the notes (absent counts as empty) are one of the known
// forms, compared whole: case, accents and spaces count, but canonically equivalent texts (a
// composed and a decomposed é) are equal. Only reads the item.
bool estDuJeu(const WarrantyItem& item);

} // namespace SampleDataMarker
