#include "integrations/ReceiptScannerManager.h"

#include "recognition/ImageRecognition.h"
#include "recognition/ReceiptTextRecognizer.h"
#include "store/AppError.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPromise>
#include <cmath>

namespace
{
constexpr double renderScale = 2.0;
constexpr int pointsPerInch = 72;
// Images that carry no resolution are taken as scans at this one.
constexpr int defaultImageDotsPerInch = 300;

// Each page at twice its size, capped in pixels; empty when it cannot be drawn.
QSize pagePixels(const QPdfDocument& document, int page, double* scale)
{
    const QSizeF points = document.pagePointSize(page);
    *scale = renderScale;
    const double area = points.width() * points.height() * *scale * *scale;
    if (area > double(ReceiptScannerManager::maximumPagePixels))
        *scale *= std::sqrt(double(ReceiptScannerManager::maximumPagePixels) / area);
    return { int(points.width() * *scale), int(points.height() * *scale) };
}

// The page drawn onto white; a null image when it cannot be drawn.
QImage renderPage(QPdfDocument& document, int page, QSize pixels)
{
    QImage flat(pixels, QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    {
        const QImage rendered = document.render(page, pixels);
        if (rendered.isNull())
            return {};
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, rendered);
    }
    return flat;
}

void forEachPdfPage(const QByteArray& data, const ReceiptScannerManager::PageReader& read)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // Qt reports a document without pages as an error without a reason: it did open, and has
    // nothing to read.
    const bool opened = document.status() == QPdfDocument::Status::Ready
        || (document.error() == QPdfDocument::Error::None && document.pageCount() == 0);
    if (!opened)
        throw AppError::documentUnreadable();

    // Sizes are known without drawing: the pages to read are counted first, then each is drawn
    // only when the one before has been read and let go, so one page image lives at a time.
    struct Planned {
        int page;
        QSize pixels;
        double scale;
    };
    QList<Planned> planned;
    for (int page = 0; page < document.pageCount() && planned.size() < ReceiptScannerManager::maximumImages; ++page) {
        double scale = renderScale;
        const QSize pixels = pagePixels(document, page, &scale);
        if (pixels.width() >= 1 && pixels.height() >= 1)
            planned.append({ page, pixels, scale });
    }
    const int count = int(planned.size());
    for (int i = 0; i < count; ++i) {
        QImage image = renderPage(document, planned[i].page, planned[i].pixels);
        if (image.isNull())
            continue;
        read({ std::move(image), int(std::lround(pointsPerInch * planned[i].scale)) }, i, count);
    }
}
} // namespace

ReceiptScannerManager::ReceiptScannerManager()
    : m_worker(std::make_unique<QObject>())
    , m_recognizer(std::make_unique<ReceiptTextRecognizer>())
{
    m_thread.setObjectName(QStringLiteral("ReceiptScanner"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

ReceiptScannerManager::~ReceiptScannerManager()
{
    // Queued calls run before the thread's loop ends.
    m_thread.quit();
    m_thread.wait();
}

ReceiptScannerManager& ReceiptScannerManager::shared()
{
    static ReceiptScannerManager instance;
    return instance;
}

void ReceiptScannerManager::forEachPage(const QByteArray& data, const QString& fileExtension, const PageReader& read)
{
    if (fileExtension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        forEachPdfPage(data, read);
        return;
    }
    std::optional<QImage> image = ImageRecognition::decode(data);
    if (!image)
        throw AppError::documentFormatUnsupported();
    const int dpm = image->dotsPerMeterX();
    // Qt gives decoded images 96 dpi when the file says nothing; treat that as unknown.
    const int dpi
        = dpm > 0 && std::lround(dpm * 0.0254) != 96 ? int(std::lround(dpm * 0.0254)) : defaultImageDotsPerInch;
    read({ std::move(*image), dpi }, 0, 1);
}

QFuture<ReceiptRecognition> ReceiptScannerManager::recognize(
    const QByteArray& data, const QString& fileExtension, ReceiptProgress progress)
{
    auto promise = std::make_shared<QPromise<ReceiptRecognition>>();
    QFuture<ReceiptRecognition> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, promise, data, fileExtension, progress = std::move(progress)] {
            try {
                promise->addResult(run(data, fileExtension, progress));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

ReceiptRecognition ReceiptScannerManager::run(
    const QByteArray& data, const QString& fileExtension, const ReceiptProgress& progress)
{
    QStringList texts;
    int total = 0;
    forEachPage(data, fileExtension, [&](PageImage page, int index, int count) {
        total = count;
        if (progress)
            progress(index, count);
        texts.append(m_recognizer->recognize(page.image, page.dotsPerInch));
    });
    if (progress)
        progress(total, total);
    ReceiptRecognition result;
    result.text = texts.join(QStringLiteral("\n\n"));
    result.suggestions = ReceiptSuggestions::parse(result.text);
    return result;
}
