// The application's own search index of its items, which the desktop's search queries.
#include "integrations/DesktopSearchIndex.h"

#include "integrations/DesktopServiceFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

QStringList foldedTerms(const QStringList& terms)
{
    QStringList folded;
    for (const QString& term : terms) {
        const QString f = DesktopSearchIndex::fold(term.trimmed());
        if (!f.isEmpty())
            folded.append(f);
    }
    return folded;
}

} // namespace

DesktopSearchIndex::DesktopSearchIndex(QList<DesktopSearchEntry> entries)
    : m_entries(std::move(entries))
{
    m_haystacks.reserve(m_entries.size());
    m_byIdentifier.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const DesktopSearchEntry& e = m_entries[i];
        // A separator no term can hold keeps one field's end from matching into the next.
        m_haystacks.append(
            fold(QStringList { e.title, e.displayName, e.contentDescription, e.keywords.join(QChar(0x1f)) }.join(
                QChar(0x1f))));
        m_byIdentifier.insert(e.identifier, i);
    }
}

QString DesktopSearchIndex::filePath()
{
    return QDir(DesktopServiceFiles::dataFolder()).filePath(fileName());
}

QString DesktopSearchIndex::fold(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

QByteArray DesktopSearchIndex::encode(const QList<DesktopSearchEntry>& entries)
{
    QJsonArray list;
    for (const DesktopSearchEntry& e : entries) {
        list.append(QJsonObject {
            { QStringLiteral("id"), e.identifier },
            { QStringLiteral("domain"), e.domainIdentifier },
            { QStringLiteral("contentType"), e.contentType },
            { QStringLiteral("title"), e.title },
            { QStringLiteral("displayName"), e.displayName },
            { QStringLiteral("description"), e.contentDescription },
            { QStringLiteral("keywords"), QJsonArray::fromStringList(e.keywords) },
            { QStringLiteral("url"), e.contentURL },
        });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("version"), 1 }, { QStringLiteral("items"), list } })
        .toJson(QJsonDocument::Compact);
}

std::optional<QList<DesktopSearchEntry>> DesktopSearchIndex::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue items = document.object().value(QLatin1String("items"));
    if (!items.isArray())
        return std::nullopt;
    QList<DesktopSearchEntry> entries;
    const QJsonArray array = items.toArray();
    entries.reserve(array.size());
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        QStringList keywords;
        for (const QJsonValue& k : o.value(QLatin1String("keywords")).toArray())
            keywords.append(k.toString());
        DesktopSearchEntry e { o.value(QLatin1String("id")).toString(), o.value(QLatin1String("domain")).toString(),
            o.value(QLatin1String("contentType")).toString(), o.value(QLatin1String("title")).toString(),
            o.value(QLatin1String("displayName")).toString(), o.value(QLatin1String("description")).toString(),
            keywords, o.value(QLatin1String("url")).toString() };
        if (!e.identifier.isEmpty())
            entries.append(std::move(e));
    }
    return entries;
}

bool DesktopSearchIndex::replaceAll(const QString& path, const QList<DesktopSearchEntry>& entries)
{
    return DesktopServiceFiles::writePrivately(path, encode(entries));
}

DesktopSearchIndex DesktopSearchIndex::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DesktopSearchIndex(decode(file.readAll()).value_or(QList<DesktopSearchEntry> {}));
}

const DesktopSearchEntry* DesktopSearchIndex::entry(const QString& identifier) const
{
    const auto it = m_byIdentifier.constFind(identifier);
    return it == m_byIdentifier.cend() ? nullptr : &m_entries[*it];
}

bool DesktopSearchIndex::matches(qsizetype index, const QStringList& foldedTerms) const
{
    const QString& haystack = m_haystacks[index];
    for (const QString& term : foldedTerms) {
        if (!haystack.contains(term))
            return false;
    }
    return true;
}

QStringList DesktopSearchIndex::query(const QStringList& terms) const
{
    const QStringList folded = foldedTerms(terms);
    QStringList hits;
    if (folded.isEmpty())
        return hits;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (matches(i, folded))
            hits.append(m_entries[i].identifier);
    }
    return hits;
}

QStringList DesktopSearchIndex::query(const QStringList& terms, const QStringList& among) const
{
    const QStringList folded = foldedTerms(terms);
    QStringList hits;
    if (folded.isEmpty())
        return hits;
    for (const QString& identifier : among) {
        const auto it = m_byIdentifier.constFind(identifier);
        if (it != m_byIdentifier.cend() && matches(*it, folded))
            hits.append(identifier);
    }
    return hits;
}
