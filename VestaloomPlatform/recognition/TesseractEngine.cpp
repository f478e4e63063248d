// The text recognition module: Tesseract behind TextRecognitionEngine, loaded by the program on
// first use. Built apart from the platform library, with Tesseract and OpenMP linked here alone.
#include "recognition/TextRecognitionEngine.h"

#include <QtGlobal>
#include <memory>
#include <omp.h>
#include <string>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <vector>

namespace
{

class TesseractEngine final : public TextRecognitionEngine
{
public:
    bool start(bool dictionaries)
    {
        if (dictionaries)
            return m_api.Init(nullptr, "fra+eng", tesseract::OEM_LSTM_ONLY) == 0;
        const std::vector<std::string> names { "load_system_dawg", "load_freq_dawg" };
        const std::vector<std::string> values { "0", "0" };
        return m_api.Init(nullptr, "fra+eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, true) == 0;
    }

    bool recognize(const QImage& gray, int dotsPerInch) override
    {
        // Tesseract parallelises with OpenMP, whose threads spin while they wait: on a busy
        // machine that makes one page twenty times slower. With dynamic adjustment the runtime
        // gives its parallel regions only the processors the load leaves free. It is a setting of
        // the calling thread, so it is made here, on the thread that recognises.
        omp_set_dynamic(1);
        m_api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
        m_api.SetSourceResolution(dotsPerInch);
        return m_api.Recognize(nullptr) == 0;
    }

    QStringList lines() override
    {
        QStringList lines;
        const std::unique_ptr<tesseract::ResultIterator> it(m_api.GetIterator());
        if (!it || it->Empty(tesseract::RIL_TEXTLINE))
            return lines;
        do {
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            QString line = QString::fromUtf8(text.get());
            // A line's text ends with its own line break.
            while (!line.isEmpty() && (line.back() == QLatin1Char('\n') || line.back() == QLatin1Char('\r')))
                line.chop(1);
            lines.append(line);
        } while (it->Next(tesseract::RIL_TEXTLINE));
        return lines;
    }

    void clear() override { m_api.Clear(); }

private:
    tesseract::TessBaseAPI m_api;
};

} // namespace

extern "C" Q_DECL_EXPORT TextRecognitionEngine* vestaloomStartTextRecognition(bool dictionaries)
{
    auto engine = std::make_unique<TesseractEngine>();
    return engine->start(dictionaries) ? engine.release() : nullptr;
}
