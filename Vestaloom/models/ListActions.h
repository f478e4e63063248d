// The values a main window publishes for the menu bar's list and sidebar commands.
#pragma once

#include "models/ItemSort.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// The menu's view of one saved search.
struct SavedFilterEntry {
    QUuid id;
    QString name;
    friend bool operator==(const SavedFilterEntry&, const SavedFilterEntry&) = default;
};

// Published only while an item list is shown. An empty optional action is an absent one.
struct ItemListActions {
    ItemSort currentSort = ItemSort::expiration;
    std::function<void(ItemSort)> setSort;
    QList<SavedFilterEntry> savedFilters;
    std::optional<QUuid> activeSavedFilterID;
    std::function<void(const std::optional<QUuid>&)> applySavedFilter;
    std::function<void()> promptSaveSearch;
    std::function<void()> deleteActiveSavedFilter;
    std::function<void()> deleteSelectedItem;
};

struct SidebarVisibilityAction {
    bool estVisible = true;
    std::function<void()> basculer;
};

// Published by the item detail page and the item editor.
struct ItemDocumentActions {
    std::function<void()> shareDossier;
    std::function<void()> save;
    std::function<void()> edit;
};

// Published by the reference tables.
struct ReferenceActions {
    std::function<void()> add;
    std::function<void()> edit;
    std::function<void()> remove;
};

// The keys under which a window publishes the records above (the shell's FocusedValues).
namespace FocusedKeys
{
inline const QString itemListActions = QStringLiteral("itemListActions");
inline const QString sidebarVisibility = QStringLiteral("sidebarVisibility");
inline const QString itemDocumentActions = QStringLiteral("itemDocumentActions");
inline const QString referenceActions = QStringLiteral("referenceActions");
} // namespace FocusedKeys
