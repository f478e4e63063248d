// Receipts drawn with QPainter for the recognition tests: a PNG image and a PDF of several pages.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

namespace ReceiptDrawing
{

inline const QStringList& lines()
{
    static const QStringList receipt { QStringLiteral("BOULANGER PARIS NORD"), QStringLiteral("Date : 12/03/2025"),
        QStringLiteral("Ordinateur portable"), QString::fromUtf8("N° de série : XK12345B"),
        QStringLiteral("TOTAL TTC 1 234,56 EUR"), QStringLiteral("Garantie 2 ans") };
    return receipt;
}

// Black text on white, about 300 dpi for a 10-point font.
inline QByteArray png(const QStringList& text = lines())
{
    QImage image(1400, 120 + 70 * int(text.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < text.size(); ++i)
        painter.drawText(60, 100 + 70 * i, text.at(i));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One A4 page per entry; an empty entry is a blank page.
inline QByteArray pdf(const QList<QStringList>& pages, const QPageSize& size = QPageSize(QPageSize::A4))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(size);
    writer.setResolution(300);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (int i = 0; i < pages[p].size(); ++i)
            painter.drawText(200, 300 + 120 * i, pages[p].at(i));
    }
    painter.end();
    return bytes;
}

} // namespace ReceiptDrawing
