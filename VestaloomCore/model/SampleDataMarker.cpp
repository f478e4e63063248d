// SampleDataMarker: the note that marks demonstration data, and the test that tells such items apart.
#include "model/SampleDataMarker.h"

#include "base/CoreStrings.h"

#include <QDir>
#include <QTranslator>
#include <memory>
#include <vector>

namespace SampleDataMarker
{

namespace
{

// Produces the demonstration marker and recognises it in an item's notes. The known forms are
// gathered from the translation files on first use and then kept; both they and the notes pass
// through composed(), so the comparison sees one Unicode form.
constexpr const char* kMarkerContext = "VestaloomCore";

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QSet<QString> buildFromTranslationsFolder()
{
    const QDir folder(QString::fromUtf8(translationsFolder));
    // Owns the translators while `tables` holds plain pointers to them. Moving a unique_ptr leaves
    // its object in place, so the pointers stay valid until the set of texts has been built.
    std::vector<std::unique_ptr<QTranslator>> loaded;
    QList<const QTranslator*> tables;
    const QStringList files
        = folder.entryList({ QStringLiteral("VestaloomCore_*.qm") }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        auto table = std::make_unique<QTranslator>();
        // A file that cannot be read is skipped, as a language without a table would be.
        if (!table->load(folder.filePath(file)))
            continue;
        tables.append(table.get());
        loaded.push_back(std::move(table));
    }
    return valeursConnues(tables);
}

} // namespace

QString note()
{
    return L(markerKey);
}

QSet<QString> valeursConnues(const QList<const QTranslator*>& tables)
{
    const QString key = QString::fromUtf8(markerKey);
    QSet<QString> values { composed(key) };
    for (const QTranslator* table : tables) {
        if (!table)
            continue;
        const QString translated = table->translate(kMarkerContext, markerKey);
        // QTranslator gives an empty text when it has no entry. The key then stands in, and the
        // set absorbs the duplicate.
        values.insert(composed(translated.isEmpty() ? key : translated));
    }
    return values;
}

const QSet<QString>& valeursConnues()
{
    // Translation files added to the folder after the first call are not picked up.
    static const QSet<QString> values = buildFromTranslationsFolder();
    return values;
}

bool estDuJeu(const WarrantyItem& item)
{
    // The flag settles the answer first, so flagged items need neither their notes nor the
    // translation files.
    if (item.isSampleData())
        return true;
    const std::optional<QString> notes = item.notes();
    if (!notes || notes->isEmpty())
        return false;
    return valeursConnues().contains(composed(*notes));
}

} // namespace SampleDataMarker
