// DeviceListPrinting: the printed list of every device, as a styled document and on paper or PDF.
#pragma once

#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Without state. makeDocument() builds the styled text (title, meta line, one block per device
// sorted by title in the localised standard order); printTo() lays it out on a printer set up by
// setUpPage() (landscape, 36-point margins) at the width of the imageable area but at least 700
// points, scaled down to the page width when wider, as many pages as it needs; print() asks with
// the print dialog and shows the progress. A PDF printer gives the same pages.
namespace DeviceListPrinting
{

std::unique_ptr<QTextDocument> makeDocument(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar);

void setUpPage(QPrinter& printer);

// `progress(done, total)` after each page; answering false stops the printing. The number of
// pages printed.
int printTo(QPrinter& printer, QTextDocument& document, const std::function<bool(int, int)>& progress = {});

// Every item of the main context, through the print dialog with the job title
// "Liste des appareils — Vestaloom" and a progress dialog; cancelling prints nothing.
void print(AppServices& services, QWidget* parent);

} // namespace DeviceListPrinting
