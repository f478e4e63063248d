// The global search's grouped list of hits and the placeholder shown when there is nothing to list.
#pragma once

#include "analytics/GlobalSearchResults.h"

#include <QWidget>
#include <functional>

class DSContentUnavailable;

// One section per group in order, its hits as buttons that hand the hit back through `onSelect`,
// then "et N autre(s)" when the group matched more records than it holds.
class DSSearchResultsList : public QWidget
{
    Q_OBJECT
public:
    DSSearchResultsList(const GlobalSearchResults& results, std::function<void(const GlobalSearchHit&)> onSelect,
        QWidget* parent = nullptr);

    // The symbol name of each kind.
    static QString symbol(GlobalSearchKind kind);
    // "et 9 autre(s)" for a group of 3 hits out of 12; empty when the group holds every match.
    static QString moreLine(const GlobalSearchGroup& group);

private:
    std::function<void(const GlobalSearchHit&)> m_onSelect;
};

// "Rechercher" for a blank query, "Aucun résultat" for a query without hit, nothing otherwise.
class DSSearchPlaceholder : public QWidget
{
    Q_OBJECT
public:
    DSSearchPlaceholder(const QString& query, bool hasResults, QWidget* parent = nullptr);

    // False when the placeholder shows nothing (a query with results).
    bool showsContent() const { return m_content != nullptr; }
    QString title() const;
    QString description() const;

private:
    DSContentUnavailable* m_content = nullptr;
};
