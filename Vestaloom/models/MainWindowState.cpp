/*
 * Holds a window's state and announces changes to it. Each setter compares the new value with the
 * stored one, returns silently if they are equal, and otherwise stores first and emits last. A
 * directly connected slot therefore reads the new state through the getters, and setting the same
 * value again from that slot ends there instead of looping. Destination and browsed selections can
 * also be refused by a guard before anything is stored.
 */
#include "models/MainWindowState.h"

MainWindowState::MainWindowState(QObject* parent)
    : QObject(parent)
{
}

void MainWindowState::setDestination(const OptionalDestination& value)
{
    // The equality test comes first, so the guard is asked only about real changes. A refusal
    // leaves the state untouched and emits nothing; with no guard installed, every change passes.
    if (value == m_destination || (m_destinationGuard && !m_destinationGuard(value)))
        return;
    const OptionalDestination previous = m_destination;
    m_destination = value;
    emit destinationChanged(previous, value);
}

void MainWindowState::setSearchText(const QString& value)
{
    // Exact text: a trailing blank is a change.
    if (value == m_searchText)
        return;
    m_searchText = value;
    emit searchTextChanged(value);
}

void MainWindowState::setGlobalSearchText(const QString& value)
{
    if (value == m_globalSearchText)
        return;
    m_globalSearchText = value;
    emit globalSearchTextChanged(value);
}

void MainWindowState::setSort(ItemSort value)
{
    if (value == m_sort)
        return;
    m_sort = value;
    emit sortChanged(value);
}

void MainWindowState::setSelectedItem(const OptionalId& value)
{
    if (value == m_selectedItem)
        return;
    // Copied before the assignment, since the signal carries the old id too. No guard is asked
    // here, unlike for the destination.
    const OptionalId previous = m_selectedItem;
    m_selectedItem = value;
    emit selectedItemChanged(previous, value);
}

void MainWindowState::setSidebarVisible(bool value)
{
    if (value == m_sidebarVisible)
        return;
    m_sidebarVisible = value;
    emit sidebarVisibleChanged(value);
}

void MainWindowState::setFlag(Flag f, bool value)
{
    // The enumerator is the array index: a tenth Flag needs a larger m_flags.
    if (m_flags[int(f)] == value)
        return;
    m_flags[int(f)] = value;
    emit flagChanged(f, value);
}

void MainWindowState::setBrowsed(Browsed b, const OptionalId& value)
{
    if (m_browsed[int(b)] == value || (m_browsedGuard && !m_browsedGuard(b, value)))
        return;
    m_browsed[int(b)] = value;
    emit browsedChanged(b, value);
}

void MainWindowState::setSelectionEnAttente(const OptionalId& value)
{
    if (value == m_selectionEnAttente)
        return;
    m_selectionEnAttente = value;
    emit selectionEnAttenteChanged(value);
}

void MainWindowState::setPendingItemDeletion(const OptionalId& value)
{
    if (value == m_pendingItemDeletion)
        return;
    m_pendingItemDeletion = value;
    emit pendingItemDeletionChanged(value);
}

void MainWindowState::setSavedFilterPendingDeletion(const OptionalId& value)
{
    if (value == m_savedFilterPendingDeletion)
        return;
    m_savedFilterPendingDeletion = value;
    emit savedFilterPendingDeletionChanged(value);
}

void MainWindowState::setAlertMessage(const std::optional<QString>& value)
{
    // No message and an empty message differ: going from nullopt to an empty string emits.
    if (value == m_alertMessage)
        return;
    m_alertMessage = value;
    emit alertMessageChanged(value);
}

void MainWindowState::setSavedSearchName(const QString& value)
{
    if (value == m_savedSearchName)
        return;
    m_savedSearchName = value;
    emit savedSearchNameChanged(value);
}

void MainWindowState::activateSavedFilter(const OptionalId& id, const QString& searchText)
{
    // The transition runs on a copy, because only comparing its result with the current state
    // shows whether anything changed.
    ActiveSavedFilter next = m_savedFilterState;
    next.activate(id, searchText);
    if (next == m_savedFilterState)
        return;
    m_savedFilterState = next;
    emit savedFilterStateChanged();
}

void MainWindowState::savedFilterSearchTextChanged(const QString& text)
{
    // m_searchText is not touched here, and setSearchText does not call this, so the caller must
    // pass the text to both.
    ActiveSavedFilter next = m_savedFilterState;
    next.searchTextChanged(text);
    if (next == m_savedFilterState)
        return;
    m_savedFilterState = next;
    emit savedFilterStateChanged();
}

void MainWindowState::setDashboardSlice(const std::optional<DashboardSlice>& value)
{
    // Two empty slices are equal. The members are read only when both hold a value; the same id
    // with a new title still counts as a change.
    const bool same = value.has_value() == m_dashboardSlice.has_value()
        && (!value
            || (value->id == m_dashboardSlice->id && value->title == m_dashboardSlice->title
                && value->itemIDs == m_dashboardSlice->itemIDs));
    if (same)
        return;
    m_dashboardSlice = value;
    emit dashboardSliceChanged();
}

void MainWindowState::setDashboardSelection(const QVariant& value)
{
    if (value == m_dashboardSelection)
        return;
    m_dashboardSelection = value;
    emit dashboardSelectionChanged();
}
