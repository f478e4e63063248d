// ActiveSavedFilter: which saved search the item list shows, with the search text it was applied with.
#include "records/ActiveSavedFilter.h"

#include "text/TextKit.h"

void ActiveSavedFilter::activate(const std::optional<QUuid>& id, const QString& searchText)
{
    m_filterID = id;
    m_appliedSearchText = id ? searchText : QString();
}

void ActiveSavedFilter::scopeChanged()
{
    activate(std::nullopt, QString());
}

void ActiveSavedFilter::searchTextChanged(const QString& text)
{
    if (isActive() && !sameSearch(text, m_appliedSearchText))
        scopeChanged();
}

bool ActiveSavedFilter::sameSearch(const QString& a, const QString& b)
{
    // Texts compare as the user reads them: a decomposed accent equals the composed one.
    return TextKit::canonicalEquals(a.trimmed(), b.trimmed());
}

bool operator==(const ActiveSavedFilter& a, const ActiveSavedFilter& b)
{
    return a.m_filterID == b.m_filterID && TextKit::canonicalEquals(a.m_appliedSearchText, b.m_appliedSearchText);
}
