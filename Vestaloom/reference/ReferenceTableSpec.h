// What one reference table is made of: its record kind, texts, searched texts and columns.
#pragma once

#include "models/MainWindowState.h"
#include "shell/ScreenFactories.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <optional>

class EntityDescriptor;
class ModelContext;
class PersistentModel;
struct AppServices;

namespace ReferenceRoles
{
// The accessibility identifier of a cell (object names do not exist for cells).
inline constexpr int identifier = Qt::UserRole + 1;
} // namespace ReferenceRoles

// One column: its header, its width rule, how it sorts (if at all) and what its cells show.
struct ReferenceColumn {
    enum class Sort { none, text, number };
    QString header;
    int fixedWidth = 0; // points; 0: not fixed
    int minimumWidth = 0;
    int idealWidth = 0;
    Sort sort = Sort::none;
    std::function<QString(const PersistentModel&)> sortText;
    std::function<double(const PersistentModel&)> sortNumber;
    // The cell for a role (display, decoration, font, foreground, ReferenceRoles::identifier).
    std::function<QVariant(const PersistentModel&, int role, const AppServices&)> cell;
};

struct ReferenceSortOrder {
    int column = 0;
    bool ascending = true;
    friend bool operator==(const ReferenceSortOrder&, const ReferenceSortOrder&) = default;
};

struct ReferenceTableSpec {
    const EntityDescriptor* entity = nullptr;
    QString storageKey; // the sidebar destination's key
    QString title;
    QString subtitle;
    MainWindowState::Browsed browsed = MainWindowState::Browsed::brand;
    ScreenFactories::ReferenceKind kind = ScreenFactories::ReferenceKind::brand;
    std::function<QList<PersistentModel*>(ModelContext&)> fetch; // every record, in the fetch order
    std::function<QUuid(const PersistentModel&)> id;
    // The texts the search looks in (the search text is contained in one of them).
    std::function<QStringList(const PersistentModel&)> searchTexts;
    // Another record whose texts are searched too (a warranty's item): a change of it refolds.
    const EntityDescriptor* searchedRelation = nullptr;
    QList<ReferenceColumn> columns;
    QList<ReferenceSortOrder> initialOrder;
    QString deleteTitle;
    QString deleteMessage;
};
