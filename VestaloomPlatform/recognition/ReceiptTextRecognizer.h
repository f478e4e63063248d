// ReceiptTextRecognizer: the text of one receipt page, read by Tesseract (French, then English).
#pragma once

#include "recognition/TextRecognitionEngine.h"

#include <QImage>
#include <QString>
#include <exception>
#include <memory>

// The engine could not start or failed on a page; the message is Tesseract's reason in French.
class ReceiptTextRecognitionError : public std::exception
{
public:
    explicit ReceiptTextRecognitionError(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// One engine, started on first use and reused for every page (starting it costs far more than a
// small page). Not thread-safe: its owner calls it from one thread at a time. Language models
// with their dictionaries, as for running text; the lines are joined by one line feed.
class ReceiptTextRecognizer
{
public:
    ReceiptTextRecognizer();
    ~ReceiptTextRecognizer();
    ReceiptTextRecognizer(const ReceiptTextRecognizer&) = delete;
    ReceiptTextRecognizer& operator=(const ReceiptTextRecognizer&) = delete;

    // dotsPerInch: the page's resolution, which Tesseract's size heuristics rely on.
    // Throws ReceiptTextRecognitionError when the engine cannot start or recognition fails;
    // a page without text gives the empty text.
    QString recognize(const QImage& page, int dotsPerInch);

private:
    std::unique_ptr<TextRecognitionEngine> m_engine;
};
