// The item dossier as A4 PDF pages, and the file name proposed for it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QPainter;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

namespace ItemDossierPDF
{
// The dossier of the item as it stands, with the generation date in its footer; nothing when no
// PDF could be produced. Main thread, reading the item through its context.
std::optional<QByteArray> data(const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& generatedAt);

// The title with / \ : * ? " < > | each made a space, trimmed, "Équipement" when nothing is
// left, then ".pdf".
QString suggestedFilename(const VestaloomSchemaV5::WarrantyItem& item);
QString suggestedFilename(const QString& title);

// ceil(height / 842), at least 1.
int pageCount(double height);

// Cuts a drawing `height` points tall into 595 × 842-point pages: page i shows the points from
// (i − 1) × 842 down, never scaled; the last page stays blank below the drawing. The PDF carries
// no document information. Nothing when the writer could not paint.
std::optional<QByteArray> paginate(double height, const std::function<void(QPainter&)>& draw);
} // namespace ItemDossierPDF
