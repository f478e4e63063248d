// Rules the CSV import and its preview share for reading one row's names, serials and tags.
#pragma once

#include "transfer/FoldedText.h"

#include <QString>
#include <QStringList>

// Both sides must take exactly the same decisions, or the preview would promise something
// other than what the import does; so they read names through these functions only.
namespace CSVRowRules
{

// The key under which names and serial numbers are compared. A name whose key is empty (a
// cell of combining marks or line breaks only) names nothing: it links and creates nothing.
inline QString key(const QString& text)
{
    return FoldedText::foldedForm(text);
}

// The pieces of a "Tags" cell: split at every comma, each trimmed of spaces and tabs, the
// empty ones dropped.
inline QStringList tagPieces(const QString& cell)
{
    QStringList pieces;
    if (cell.isEmpty())
        return pieces;
    for (const QString& raw : cell.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString piece = FoldedText::trimmedSpacesAndTabs(raw);
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    return pieces;
}

} // namespace CSVRowRules
