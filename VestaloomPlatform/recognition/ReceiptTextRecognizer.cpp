#include "recognition/ReceiptTextRecognizer.h"
#include "recognition/TesseractLines.h"

#include <QStringList>
#include <omp.h>
#include <tesseract/baseapi.h>

ReceiptTextRecognitionError::ReceiptTextRecognitionError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

ReceiptTextRecognizer::ReceiptTextRecognizer() = default;

ReceiptTextRecognizer::~ReceiptTextRecognizer()
{
    if (m_api)
        m_api->End();
}

QString ReceiptTextRecognizer::recognize(const QImage& page, int dotsPerInch)
{
    if (!m_api) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(nullptr, "fra+eng", tesseract::OEM_LSTM_ONLY) != 0)
            throw ReceiptTextRecognitionError(
                QStringLiteral("Le moteur de reconnaissance de texte n’a pas pu démarrer (français et anglais)."));
        m_api = std::move(api);
    }
    if (page.isNull())
        return QString();
    // Tesseract asks OpenMP for many threads, which spin while they wait: on a busy machine a page
    // then takes a minute instead of a second. Dynamic adjustment gives its parallel regions only
    // the processors the load leaves free. It is a setting of the calling thread, so it is made
    // here, on the thread that recognises.
    omp_set_dynamic(1);
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull())
        throw ReceiptTextRecognitionError(QStringLiteral("La page n’a pas pu être préparée pour la reconnaissance."));

    m_api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    m_api->SetSourceResolution(dotsPerInch);
    const int status = m_api->Recognize(nullptr);
    if (status != 0) {
        m_api->Clear();
        throw ReceiptTextRecognitionError(QStringLiteral("La reconnaissance du texte a échoué."));
    }

    QStringList lines = tesseractTextLines(*m_api);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    m_api->Clear();
    return lines.join(QLatin1Char('\n'));
}
