// Runs a recomputation when the main context reports a change the repair screens read. (The item
// dashboards follow DashboardPark.)
#pragma once

#include <QObject>
#include <functional>

class ModelContext;

namespace StoreWatch
{

enum class Scope {
    repairs, // repair cases, their events, and items (a case shows its item's title)
};

// `recompute` runs after each save, rollback and merge whose notice touches the scope, as long as
// `receiver` lives. Figures are kept between notices, never recomputed on paint.
void onChange(ModelContext* context, Scope scope, QObject* receiver, std::function<void()> recompute);

} // namespace StoreWatch
