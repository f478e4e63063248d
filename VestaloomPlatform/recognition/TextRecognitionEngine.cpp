// TextRecognitionEngine: Tesseract (French, then English), in a module loaded on first use.
#include "recognition/TextRecognitionEngine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace
{

using StartFunction = TextRecognitionEngine* (*)(bool dictionaries);

// The module beside the program, else where this build made it. Loaded once; never unloaded.
StartFunction startFunction()
{
    static const StartFunction found = []() -> StartFunction {
        QStringList candidates;
        if (QCoreApplication::instance())
            candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/vestaloom-tesseract.so");
        candidates << QStringLiteral(VESTALOOM_TESSERACT_MODULE);
        for (const QString& path : std::as_const(candidates)) {
            QLibrary module(path);
            if (const auto start = reinterpret_cast<StartFunction>(module.resolve("vestaloomStartTextRecognition")))
                return start;
        }
        qWarning("The text recognition module could not be loaded from %s",
            qPrintable(candidates.join(QStringLiteral(", "))));
        return nullptr;
    }();
    return found;
}

} // namespace

std::unique_ptr<TextRecognitionEngine> TextRecognitionEngine::start(bool dictionaries)
{
    const StartFunction start = startFunction();
    return std::unique_ptr<TextRecognitionEngine>(start ? start(dictionaries) : nullptr);
}
