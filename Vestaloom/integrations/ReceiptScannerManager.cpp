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

QList<ReceiptScannerManager::PageImage> pdfImages(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        throw AppError::documentUnreadable();

    QList<ReceiptScannerManager::PageImage> images;
    for (int page = 0; page < document.pageCount() && images.size() < ReceiptScannerManager::maximumImages; ++page) {
        const QSizeF points = document.pagePointSize(page);
        double scale = renderScale;
        const double area = points.width() * points.height() * scale * scale;
        if (area > double(ReceiptScannerManager::maximumPagePixels))
            scale *= std::sqrt(double(ReceiptScannerManager::maximumPagePixels) / area);
        const QSize pixels(int(points.width() * scale), int(points.height() * scale));
        if (pixels.width() < 1 || pixels.height() < 1)
            continue;
        const QImage rendered = document.render(page, pixels);
        if (rendered.isNull())
            continue;
        QImage flat(pixels, QImage::Format_RGB32);
        if (flat.isNull())
            continue;
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, rendered);
        painter.end();
        images.append({ flat, int(std::lround(pointsPerInch * scale)) });
    }
    return images;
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

QList<ReceiptScannerManager::PageImage> ReceiptScannerManager::images(
    const QByteArray& data, const QString& fileExtension)
{
    if (fileExtension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return pdfImages(data);
    const std::optional<QImage> image = ImageRecognition::decode(data);
    if (!image)
        throw AppError::documentFormatUnsupported();
    const int dpm = image->dotsPerMeterX();
    // Qt gives decoded images 96 dpi when the file says nothing; treat that as unknown.
    const int dpi
        = dpm > 0 && std::lround(dpm * 0.0254) != 96 ? int(std::lround(dpm * 0.0254)) : defaultImageDotsPerInch;
    return { { *image, dpi } };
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
    const QList<PageImage> pages = images(data, fileExtension);
    const int n = int(pages.size());
    QStringList texts;
    for (int i = 0; i < n; ++i) {
        if (progress)
            progress(i, n);
        texts.append(m_recognizer->recognize(pages[i].image, pages[i].dotsPerInch));
    }
    if (progress)
        progress(n, n);
    ReceiptRecognition result;
    result.text = texts.join(QStringLiteral("\n\n"));
    result.suggestions = ReceiptSuggestions::parse(result.text);
    return result;
}
