// How the command line finds the entity a word names: by identifier, else by the query's matching.
#pragma once

#include "shortcuts/CommandLineArguments.h"
#include "shortcuts/IntentText.h"
#include "text/TextKit.h"

#include <QList>
#include <QString>
#include <stdexcept>

// No record of that kind matches the word; its message is shown as it stands.
class UnresolvedEntity : public std::runtime_error
{
public:
    explicit UnresolvedEntity(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The words of one entity kind, for the messages: "Aucune marque ne correspond à « %@ ».", and
// the start of the list of candidates when several do.
struct EntityWords {
    const char* noMatch;
    const char* severalMatch;
};

// An identifier is handed on as it is, even when no record has it any more: the intent decides
// (an update fails with its not-found error, a deletion ignores it). Any other word goes through
// the query's search; it must name exactly one record, or one whose title is that word.
template <class Entity, class Query> Entity resolveEntity(const Query& query, const QString& word, EntityWords words)
{
    if (const std::optional<QUuid> id = TextKit::parseUuid(QStringView(word).trimmed())) {
        const QList<Entity> found = query.entitiesFor({ *id });
        if (!found.isEmpty())
            return found.first();
        Entity entity = Entity::placeholder();
        entity.id = *id;
        return entity;
    }
    const QList<Entity> found = query.entitiesMatching(word);
    if (found.size() == 1)
        return found.first();
    const QString key = TextKit::foldCase(word.trimmed());
    QList<Entity> exact;
    for (const Entity& entity : found)
        if (TextKit::foldCase(entity.displayRepresentation().title) == key)
            exact.append(entity);
    if (exact.size() == 1)
        return exact.first();
    if (found.isEmpty())
        throw UnresolvedEntity(IntentText::format(words.noMatch, { word }));
    QStringList lines { IntentText::format(words.severalMatch, { word }) };
    for (const Entity& entity : found)
        lines.append(QStringLiteral("  ") + TextKit::uuidText(entity.id) + QStringLiteral("  ")
            + entity.displayRepresentation().title);
    throw UsageError(lines.join(QLatin1Char('\n')));
}
