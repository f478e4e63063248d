// The demonstration receipt: a shop invoice as plain text and as a one-page A4 PDF.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

class QPainter;

namespace DemoReceipt
{
inline constexpr QLatin1String reference { "FA-2024-0917" };

// Six lines: vendor, "Facture n° FA-2024-0917", the date (long, in the user's locale), the item,
// the amount (in the currency, written for `locale`), the keeping advice. Any thread.
QString text(const QString& vendor, const QString& item, const QDateTime& date, double amount, const QString& currency,
    const QLocale& locale);

// The same invoice drawn on exactly one 595 × 842-point page; what does not fit is cut, never
// carried over. Nothing when the PDF could not be produced. Main thread.
std::optional<QByteArray> pdf(const QString& vendor, const QString& item, const QDateTime& date, double amount,
    const QString& currency, const QLocale& locale);
} // namespace DemoReceipt

// The receipt's page, its four values already written out.
struct DemoReceiptPage {
    QString vendor;
    QString item;
    QString date;
    QString amount;

    void draw(QPainter& painter) const;
};
