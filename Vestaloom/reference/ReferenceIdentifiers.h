// Object names of the reference screens, shared by the views and their tests.
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

namespace ReferenceIds
{
inline const QString table = QStringLiteral("vestaloom.reference.table");
inline const QString title = QStringLiteral("vestaloom.reference.title");
inline const QString search = QStringLiteral("vestaloom.reference.search");
inline const QString add = QStringLiteral("vestaloom.reference.add");
inline const QString edit = QStringLiteral("vestaloom.reference.edit");
inline const QString remove = QStringLiteral("vestaloom.reference.delete");
inline const QString buyerDefault = QStringLiteral("vestaloom.buyer.default");
inline const QString manufacturerRow = QStringLiteral("vestaloom.manufacturer.row.");
inline const QString sharedExtensionRow = QStringLiteral("vestaloom.shared-extension.row");
inline const QString sharedExtensionDocument = QStringLiteral("vestaloom.shared-extension.document");
inline const QString warrantyItem = QStringLiteral("vestaloom.warranty.item.");
inline const QString editorSave = QStringLiteral("vestaloom.reference.editor.save");
inline const QString editorCancel = QStringLiteral("vestaloom.reference.editor.cancel");
inline const QString editorMissing = QStringLiteral("vestaloom.reference.editor.missing");
inline const QString detailEdit = QStringLiteral("vestaloom.reference.detail.edit");
inline const QString detailDelete = QStringLiteral("vestaloom.reference.detail.delete");
inline const QString relatedItems = QStringLiteral("vestaloom.reference.related-items");
// The data role of a list row's identifier: a row is no widget, so it has no object name, and its
// accessible text is what a screen reader says.
inline constexpr int rowIdentifierRole = Qt::UserRole + 64;
} // namespace ReferenceIds
