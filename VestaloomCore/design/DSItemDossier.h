// The item dossier page: one tall page 595 points wide, laid out once and drawn onto PDF pages.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class QPainter;
class QTextLayout;
namespace VestaloomSchemaV5
{
class WarrantyItem;
class DeviceWarranty;
} // namespace VestaloomSchemaV5

// Reads the item once, at construction (main thread, the item's context), and lays the page out
// in points: header, "Couverture", "Informations", "Garanties", "Notes", the receipt, then the
// footer at the bottom of a page view at least 842 points tall. Nothing of the item is kept.
class DSItemDossier
{
public:
    using Row = std::pair<QString, QString>; // label, value

    static constexpr double pageWidth = 595;
    static constexpr double pageHeight = 842;
    static constexpr double margin = 40;

    DSItemDossier(const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& generatedAt);
    ~DSItemDossier();
    DSItemDossier(const DSItemDossier&) = delete;
    DSItemDossier& operator=(const DSItemDossier&) = delete;

    // The rows and lines as the page shows them.
    const QList<Row>& coverageRows() const { return m_coverage; }
    const QList<Row>& identificationRows() const { return m_identification; }
    const QList<Row>& warrantyLines() const { return m_warranties; } // kind · provider, end date
    QString subtitle() const { return m_subtitle; }
    QString footer() const { return m_footer; }
    bool showsReceiptImage() const { return !m_receipt.isNull(); }
    QSizeF receiptSize() const { return m_receiptSize; }

    // The laid-out height of the page view: its content, and at least 842 points.
    double height() const { return m_height; }
    // Draws the page view with its top-left corner at the painter's origin, one unit a point.
    void draw(QPainter& painter) const;

    // The stable order of the warranties: earliest end first, equal ends in stored order.
    static QList<VestaloomSchemaV5::DeviceWarranty*> sortedWarranties(const VestaloomSchemaV5::WarrantyItem& item);
    // The identification rows before and after empty values are dropped.
    static QList<Row> nonEmptyRows(const QList<Row>& candidates);

private:
    struct Piece;
    void build(const VestaloomSchemaV5::WarrantyItem& item);
    void layout();
    double addText(const QString& text, const QFont& font, bool secondary, double x, double y, double width,
        Qt::Alignment alignment = Qt::AlignLeft);
    double addRows(const QString& title, const QList<Row>& rows, double y);

    QDateTime m_generatedAt;
    QString m_title;
    QString m_subtitle;
    QList<Row> m_coverage;
    QList<Row> m_identification;
    QList<Row> m_warranties;
    std::optional<QString> m_notes;
    bool m_hasReceipt = false;
    QImage m_receipt;
    QSizeF m_receiptSize;
    QString m_footer;

    QList<std::shared_ptr<Piece>> m_pieces;
    double m_height = pageHeight;
};
