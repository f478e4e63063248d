// The files of an on-disk store: its folder and its companions, kept private to the user.
#pragma once

#include <QString>

namespace StoreFiles
{

// Before opening: makes the store's folder (0700) when missing, and creates the store file
// (0600) when missing, so that SQLite, which gives its journal, write-ahead log and shared
// memory files the mode of the store file, makes them private too. An existing store and its
// companions are narrowed to 0600. Throws PersistenceError (FileSystem) when the folder or the
// file cannot be made.
void prepare(const QString& storePath);

} // namespace StoreFiles
