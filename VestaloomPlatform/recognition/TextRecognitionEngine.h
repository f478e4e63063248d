// TextRecognitionEngine: Tesseract (French, then English), in a module loaded on first use.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

// Tesseract and the thirty-odd libraries it pulls in are loaded only when text is first
// recognised: linked into the program, loading them cost every launch about 18 ms before main.
// Not thread-safe: its owner calls it from one thread at a time.
class TextRecognitionEngine
{
public:
    virtual ~TextRecognitionEngine() = default;

    // An engine with its language models. With dictionaries, recognised words are corrected
    // towards language words (running text); without, they are left as read (serial numbers).
    // Null when the module or the language models cannot be loaded.
    static std::unique_ptr<TextRecognitionEngine> start(bool dictionaries);

    // Recognises an 8-bit grey page; dotsPerInch is its resolution, which Tesseract's size
    // heuristics rely on. False when recognition fails.
    virtual bool recognize(const QImage& gray, int dotsPerInch) = 0;
    // The last page's lines, each without its trailing line break; blank lines included.
    virtual QStringList lines() = 0;
    // Forgets the last page and what was read on it.
    virtual void clear() = 0;
};
