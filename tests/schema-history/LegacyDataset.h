// A household record book written as schema versions 1 to 4 stored it, and its checks after migration.
#pragma once

#include "persistence/ModelContext.h"

#include <QString>

// The content holds every kind of row, value and link those versions could store: reference rows
// (two vendors sharing one id), an item linked to all of them with two warranties (lead 0, none,
// an unknown kind text), an extension carrying a contract document and a shared contract; a bare
// item; an item with a 1 MiB receipt; from version 2 a repair case with two events; from
// version 3 a saved search with tags.
namespace LegacyDataset
{

// Writes that content into a new store file at `path` with the frozen classes of `version`.
void writeStore(int version, const QString& path);

// Checks, through the current classes, that `context` holds exactly that content after it was
// written at `version` and migrated: values, attachments and links in both directions, with
// the columns and tables added since as their stages define them.
void expectMigratedContent(ModelContext& context, int version);

// Deletes the linked item and checks what the delete rules leave, in memory and once saved.
void expectDeleteRulesAfterMigration(ModelContainer& container);

// Byte counts and digests, so a mismatch of a large attachment prints briefly.
std::string digest(const std::optional<QByteArray>& data);

} // namespace LegacyDataset
