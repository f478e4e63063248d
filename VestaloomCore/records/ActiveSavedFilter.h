// ActiveSavedFilter: which saved search the item list shows, with the search text it was applied with.
#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// A value held by the main window for as long as the window lives; never stored. The activation
// ends when it is cleared, when the list's scope changes, and when the search text departs from
// the applied one (surrounding white space aside).
class ActiveSavedFilter
{
public:
    ActiveSavedFilter() = default;

    const std::optional<QUuid>& filterID() const { return m_filterID; }
    const QString& appliedSearchText() const { return m_appliedSearchText; }
    bool isActive() const { return m_filterID.has_value(); }

    // Activates the filter with the text as given (not trimmed); an absent id deactivates and
    // clears the text.
    void activate(const std::optional<QUuid>& id, const QString& searchText);
    // The list shows another scope: deactivates.
    void scopeChanged();
    // Deactivates when a filter is active and the new text, trimmed, differs from the applied
    // one, trimmed; otherwise nothing changes.
    void searchTextChanged(const QString& text);

    // Whether two search texts are the same once trimmed of white space and line breaks.
    static bool sameSearch(const QString& a, const QString& b);

    // Same identifier (or both absent) and equal texts, untrimmed.
    friend bool operator==(const ActiveSavedFilter& a, const ActiveSavedFilter& b);

private:
    std::optional<QUuid> m_filterID;
    QString m_appliedSearchText;
};
