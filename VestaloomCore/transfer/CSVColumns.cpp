// The CSV vocabulary of 18 columns and the template file.
#include "base/CoreStrings.h"
#include "transfer/CSVCell.h"
#include "transfer/CSVColumn.h"
#include "transfer/CSVImportService.h"

#include <QtGlobal>
#include <iterator>

namespace
{

// Keeps the whole CSV vocabulary in one constant table and serves it in two ways. columns()
// converts the table once into the list that describes each column, and templateFile() prints that
// list as a header line and an example line. key() and holdsFreeText() pick an entry by using the
// CSVColumn::Id as an index. The position of a row is therefore its identity, and the table and
// the enum must change together.
struct Row {
    const char* key;
    bool required;
    // Reaches callers through holdsFreeText() only; it is not copied into Column.
    bool freeText;
    // Written to the template with quoting but without CSVCell::guarded(), so a new example should
    // not open with a formula character.
    const char* example;
    // Null when the column has no note; columns() turns that into an absent optional.
    const char* note;
};

// Keys and notes are keys of the core string table; examples are data and stay as written.
// One row per CSVColumn::Id, in its order.
const Row rows[] = {
    { QT_TRANSLATE_NOOP("VestaloomCore", "Nom"), true, true, "Lave-linge Série 8", nullptr },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Catégorie"), false, true, "Électroménager",
        QT_TRANSLATE_NOOP("VestaloomCore", "Rapprochée par nom, créée si elle n’existe pas.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Marque"), false, true, "Bosch", nullptr },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Fabricant"), false, true, "BSH Hausgeräte", nullptr },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Modèle"), false, true, "WAX32EH0FF", nullptr },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Numéro de série"), false, true, "FD 0412 00817",
        QT_TRANSLATE_NOOP("VestaloomCore", "Une ligne dont le numéro est déjà connu est ignorée.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Date d’achat"), false, false, "2024-03-14",
        QT_TRANSLATE_NOOP("VestaloomCore", "AAAA-MM-JJ, ou JJ/MM/AAAA. À défaut, aujourd’hui.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Expiration"), false, false, "2026-03-14",
        QT_TRANSLATE_NOOP("VestaloomCore", "Sert à retrouver la durée de garantie. À défaut, 24 mois.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Statut"), false, false, "Valide",
        QT_TRANSLATE_NOOP("VestaloomCore", "Ignoré : calculé par l’app.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Prix"), false, false, "899,00",
        QT_TRANSLATE_NOOP("VestaloomCore", "Virgule ou point comme décimale.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Coût total"), false, false, "899,00",
        QT_TRANSLATE_NOOP("VestaloomCore", "Ignoré : calculé par l’app.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Devise"), false, true, "EUR",
        QT_TRANSLATE_NOOP("VestaloomCore", "Code à trois lettres. À défaut, la devise de votre région.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Vendeur"), false, true, "Boulanger", nullptr },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Acheteur"), false, true, "Alice Morand",
        QT_TRANSLATE_NOOP("VestaloomCore", "Prénom puis nom, séparés par une espace.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Tags"), false, true, "Maison,Important",
        QT_TRANSLATE_NOOP("VestaloomCore", "Plusieurs tags séparés par des virgules.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Réparabilité"), false, false, "Facile",
        QT_TRANSLATE_NOOP("VestaloomCore", "Non, Facile ou Compliqué.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "Valeur de remplacement"), false, false, "999,00",
        QT_TRANSLATE_NOOP("VestaloomCore", "Ce que coûterait de remplacer l’appareil aujourd’hui.") },
    { QT_TRANSLATE_NOOP("VestaloomCore", "État"), false, false, "Actif",
        QT_TRANSLATE_NOOP("VestaloomCore", "Actif, Vendu, Donné ou Jeté. À défaut, Actif.") },
};
// Catches a row added or removed without its Id, but not two rows in the wrong order, which would
// silently exchange their meanings.
static_assert(std::size(rows) == CSVColumn::count);

} // namespace

namespace CSVColumn
{

// Returns the untranslated French text. The reference stays valid because the list in columns() is
// static. The Id is not range-checked, so CSVColumn::count must not be passed.
const QString& key(Id id)
{
    return CSVImportService::columns()[id].key;
}

bool holdsFreeText(Id id)
{
    return rows[id].freeText;
}

} // namespace CSVColumn

namespace CSVImportService
{

// Looked up at each call, as the table holds only the key and not its translation.
QString Column::localizedName() const
{
    return L(key);
}

std::optional<QString> Column::localizedNote() const
{
    if (!note)
        return std::nullopt;
    return L(*note);
}

const QList<Column>& columns()
{
    // The lambda runs once, on the first call, and every later call returns the same list. The
    // texts go through fromUtf8() because keys such as "Catégorie" hold accented letters.
    static const QList<Column> table = [] {
        QList<Column> out;
        for (const Row& row : rows) {
            out.append(Column { QString::fromUtf8(row.key), row.required, QString::fromUtf8(row.example),
                row.note ? std::optional<QString>(QString::fromUtf8(row.note)) : std::nullopt });
        }
        return out;
    }();
    return table;
}

// The header is localized, whereas the example row is the same in every language.
QByteArray templateFile()
{
    QStringList header;
    QStringList example;
    for (const Column& column : columns()) {
        header.append(CSVCell::quoted(column.localizedName()));
        example.append(CSVCell::quoted(column.example));
    }
    // Cells are separated by semicolons, so commas in "899,00" or "Maison,Important" do not split
    // a cell. Both lines end with a line feed, and toUtf8() puts no byte order mark in front.
    return (header.join(QLatin1Char(';')) + QLatin1Char('\n') + example.join(QLatin1Char(';')) + QLatin1Char('\n'))
        .toUtf8();
}

} // namespace CSVImportService
