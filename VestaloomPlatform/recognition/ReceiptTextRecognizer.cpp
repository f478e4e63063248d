/*
 * Turns a page image into plain text, keeping one engine between calls. The first call starts it;
 * a failed start leaves the pointer null, so the next call tries again. Each page is converted to
 * grey, recognised, read out as lines and then cleared from the engine.
 */
#include "recognition/ReceiptTextRecognizer.h"

#include <QStringList>

ReceiptTextRecognitionError::ReceiptTextRecognitionError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

ReceiptTextRecognizer::ReceiptTextRecognizer() = default;

ReceiptTextRecognizer::~ReceiptTextRecognizer() = default;

QString ReceiptTextRecognizer::recognize(const QImage& page, int dotsPerInch)
{
    if (!m_engine) {
        m_engine = TextRecognitionEngine::start(true);
        if (!m_engine)
            throw ReceiptTextRecognitionError(
                QStringLiteral("Le moteur de reconnaissance de texte n’a pas pu démarrer (français et anglais)."));
    }
    if (page.isNull())
        return QString();
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull())
        throw ReceiptTextRecognitionError(QStringLiteral("La page n’a pas pu être préparée pour la reconnaissance."));

    if (!m_engine->recognize(gray, dotsPerInch)) {
        // The engine outlives the exception, so the failed page is dropped before throwing.
        m_engine->clear();
        throw ReceiptTextRecognitionError(QStringLiteral("La reconnaissance du texte a échoué."));
    }

    QStringList lines = m_engine->lines();
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    // The lines are copies, so clearing the engine leaves them intact.
    m_engine->clear();
    return lines.join(QLatin1Char('\n'));
}
