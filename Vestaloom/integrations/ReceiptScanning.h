// ReceiptScanning: reading a receipt's text and suggestions, as the item editor asks for it.
#pragma once

#include "integrations/ReceiptSuggestions.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <functional>

struct ReceiptRecognition {
    QString text;
    ReceiptSuggestions suggestions;
};

// (pages done, pages in all), called from the scanner's own thread.
using ReceiptProgress = std::function<void(int done, int total)>;

class ReceiptScanning
{
public:
    virtual ~ReceiptScanning() = default;
    // Fails (through the future) with AppError::documentUnreadable, documentFormatUnsupported or
    // the recogniser's error; a cancelled caller simply ignores the result.
    virtual QFuture<ReceiptRecognition> recognize(
        const QByteArray& data, const QString& fileExtension, ReceiptProgress progress)
        = 0;
};
