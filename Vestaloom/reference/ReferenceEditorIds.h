// Object names of the editor sheets' fields, shared by the sheets and their tests.
#pragma once

#include <QString>

namespace EditorFieldIds
{
// Every unit that includes this header shares one QString per name, as the variables are inline. A
// lookup by object name, such as findChild, matches the exact text, so two fields of one sheet
// must not share a value.
inline const QString name = QStringLiteral("vestaloom.reference.editor.name");
inline const QString website = QStringLiteral("vestaloom.reference.editor.website");
inline const QString color = QStringLiteral("vestaloom.reference.editor.color");
// Names in two words use a hyphen in the text where the variable uses a capital, as in firstName
// and "first-name".
inline const QString firstName = QStringLiteral("vestaloom.reference.editor.first-name");
inline const QString lastName = QStringLiteral("vestaloom.reference.editor.last-name");
inline const QString address = QStringLiteral("vestaloom.reference.editor.address");
inline const QString contactName = QStringLiteral("vestaloom.reference.editor.contact-name");
inline const QString phone = QStringLiteral("vestaloom.reference.editor.phone");
inline const QString email = QStringLiteral("vestaloom.reference.editor.email");
inline const QString notes = QStringLiteral("vestaloom.reference.editor.notes");
inline const QString symbol = QStringLiteral("vestaloom.reference.editor.symbol");
inline const QString lifespan = QStringLiteral("vestaloom.reference.editor.lifespan");
// Kept apart from lifespan, so the two can be looked up separately within one sheet.
inline const QString lifespanText = QStringLiteral("vestaloom.reference.editor.lifespan-text");
inline const QString kind = QStringLiteral("vestaloom.reference.editor.kind");
inline const QString provider = QStringLiteral("vestaloom.reference.editor.provider");
inline const QString start = QStringLiteral("vestaloom.reference.editor.start");
inline const QString end = QStringLiteral("vestaloom.reference.editor.end");
inline const QString contract = QStringLiteral("vestaloom.reference.editor.contract");
inline const QString alert = QStringLiteral("vestaloom.reference.editor.alert");
inline const QString cost = QStringLiteral("vestaloom.reference.editor.cost");
// The three document names share the part "document." before their last word.
inline const QString documentAttach = QStringLiteral("vestaloom.reference.editor.document.attach");
inline const QString documentRemove = QStringLiteral("vestaloom.reference.editor.document.remove");
inline const QString documentLabel = QStringLiteral("vestaloom.reference.editor.document.label");
// Ends in a dot, unlike the others: a prefix to be completed with a text that tells one item from
// the next, not a full object name.
inline const QString coveredItem = QStringLiteral("vestaloom.reference.editor.covered.");
} // namespace EditorFieldIds
