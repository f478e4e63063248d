// Plugs the reference screens into the shell's seams.
#pragma once

#include "shell/ScreenFactories.h"

// The eight tables in their destinations' content columns, the detail pages of vendors,
// manufacturers, categories, warranties and contracts, and the editor sheets per kind.
void registerReferenceScreens(ScreenFactories& factories);

// The editor sheet of a kind (a device warranty is edited, never created, here: nullptr without
// an id), not yet shown; onSave receives the saved record's id.
QDialog* makeReferenceEditorSheet(AppServices& services, QWidget* parent, ScreenFactories::ReferenceKind kind,
    std::optional<QUuid> recordId, std::function<void(QUuid)> onSave);
