// ReceiptScannerManager: the process-wide reader of receipts, one document at a time on its own thread.
#pragma once

#include "integrations/ReceiptScanning.h"

#include <QImage>
#include <QList>
#include <QThread>
#include <functional>
#include <memory>

class ReceiptTextRecognizer;

// A PDF is rendered page by page (twice its size, onto white), at most 12 pages; any other
// file is decoded as one image under the image allocation limit. Each image is read by one
// Tesseract engine that lives as long as the manager and is only used from its own thread (not a
// pool, whose waiting callers may run a queued task themselves), so calls are served one after
// the other and never mix their pages.
class ReceiptScannerManager final : public ReceiptScanning
{
public:
    static constexpr int maximumImages = 12;
    // PDF pages are drawn at twice their size unless that would exceed this many pixels, so a
    // tiny file declaring a huge page cannot exhaust memory; ordinary pages stay far below it.
    static constexpr qint64 maximumPagePixels = 40'000'000;

    ReceiptScannerManager();
    ~ReceiptScannerManager() override;

    static ReceiptScannerManager& shared();

    QFuture<ReceiptRecognition> recognize(
        const QByteArray& data, const QString& fileExtension, ReceiptProgress progress) override;

    struct PageImage {
        QImage image;
        int dotsPerInch = 0;
    };
    // index: the page's place among the `count` pages to read.
    using PageReader = std::function<void(PageImage page, int index, int count)>;
    // Hands the page images of a document to `read`, in page order, at most maximumImages, one
    // at a time: a page is drawn only after `read` has returned for the one before, so a document
    // of huge pages never holds more than one of them. A PDF without pages reads nothing. Throws
    // AppError::documentUnreadable (PDF) or documentFormatUnsupported (image). Any thread.
    static void forEachPage(const QByteArray& data, const QString& fileExtension, const PageReader& read);

private:
    ReceiptRecognition run(const QByteArray& data, const QString& fileExtension, const ReceiptProgress& progress);

    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread; calls are queued to it
    std::unique_ptr<ReceiptTextRecognizer> m_recognizer;
};
