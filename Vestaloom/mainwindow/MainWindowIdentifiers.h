// Object names of the main window's widgets, shared by the views and their tests.
#pragma once

#include <QString>

namespace MainWindowIds
{
// Being inline, each name is one object for the whole program, however many files include this
// header.
inline const QString root = QStringLiteral("vestaloom.root");
inline const QString onboarding = QStringLiteral("vestaloom.root.onboarding");
inline const QString mainPage = QStringLiteral("vestaloom.root.main");
inline const QString splitView = QStringLiteral("Vestaloom.main");
inline const QString sidebar = QStringLiteral("vestaloom.sidebar");
inline const QString contentColumn = QStringLiteral("vestaloom.content");
inline const QString detailColumn = QStringLiteral("vestaloom.detail");
inline const QString detailBack = QStringLiteral("vestaloom.detail.back");
inline const QString placeholder = QStringLiteral("vestaloom.detail.placeholder");
// The title, search field and empty state below extend this name with a dot and a suffix.
inline const QString itemList = QStringLiteral("vestaloom.item-list");
inline const QString itemListTitle = QStringLiteral("vestaloom.item-list.title");
inline const QString itemListSearch = QStringLiteral("vestaloom.item-list.search");
inline const QString itemListEmpty = QStringLiteral("vestaloom.item-list.empty");
inline const QString emptyAdd = QStringLiteral("vestaloom.empty.add");
inline const QString emptyRemoveSavedSearch = QStringLiteral("vestaloom.empty.remove-saved-search");
inline const QString toolbar = QStringLiteral("vestaloom.toolbar");
inline const QString add = QStringLiteral("vestaloom.add");
// The toolbar names each sort choice by adding a dot and the sort's raw value to this text; it
// spells the prefix out itself, so both must change together.
inline const QString sortMenu = QStringLiteral("vestaloom.sort");
// Also the prefix of the menu's entries, which the toolbar numbers from "vestaloom.data.0".
inline const QString dataMenu = QStringLiteral("vestaloom.data");
// Entries inside this menu share the "vestaloom.saved-filters." prefix, followed by "none" or by
// the search's UUID without braces.
inline const QString savedFiltersMenu = QStringLiteral("vestaloom.saved-filters.menu");
inline const QString savedFiltersSave = QStringLiteral("vestaloom.saved-filters.save");
inline const QString savedFiltersDelete = QStringLiteral("vestaloom.saved-filters.delete");
inline const QString savedFiltersName = QStringLiteral("vestaloom.saved-filters.name");
inline const QString savedFiltersDeleteConfirm = QStringLiteral("vestaloom.saved-filters.delete.confirm");
inline const QString abandonConfirm = QStringLiteral("vestaloom.item.abandon.confirm");
inline const QString abandonCancel = QStringLiteral("vestaloom.item.abandon.cancel");
inline const QString deleteConfirm = QStringLiteral("vestaloom.item.delete.confirm");
inline const QString globalSearch = QStringLiteral("vestaloom.global-search");
inline const QString globalSearchField = QStringLiteral("vestaloom.global-search.field");
// The page adds ".title", ".summary" and ".list" to this name for its parts.
inline const QString referentialItems = QStringLiteral("vestaloom.referential-items");
// The title goes in unchanged, so "Lampe" gives "vestaloom.item.row.Lampe" and two items with the
// same title share one name.
inline QString itemRow(const QString& title)
{
    return QStringLiteral("vestaloom.item.row.") + title;
}
} // namespace MainWindowIds
