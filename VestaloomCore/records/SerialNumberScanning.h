// Serial numbers read from a photograph of a label: the text rules, and barcodes then printed text.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <optional>

namespace SerialNumberScanning
{

// Whether the text, as it stands (not trimmed), can be a serial number: 4 to 64 characters as
// the user sees them, at least one numeric character, and only letters, marks, numbers and "-_/. ".
bool isPlausible(const QString& text);

// The serial number a text holds once its label ("S/N", "numéro de série" …) and separators are
// removed; nothing when what remains is not plausible.
std::optional<QString> clean(const QString& text);

// Serial numbers found in a text of several lines: labelled values in line order, then the other
// values longest first. Duplicates are kept.
QStringList candidates(const QString& text);

// The values in their order, each once: a value canonically equivalent to an earlier one (the
// same accented letter composed or decomposed) is a repeat. Barcodes and printed text often give
// the same number.
QStringList withoutRepeats(const QStringList& values);

// Candidates found in an image file's bytes, barcodes first, each value once. Slow (text
// recognition takes seconds): call it off the main thread, or use readAsync. Never throws; bytes
// that are no image give an empty list.
QStringList read(const QByteArray& imageData);

// read() on a thread of the shared pool.
QFuture<QStringList> readAsync(const QByteArray& imageData);

} // namespace SerialNumberScanning
