// Lookup of the core library's user-visible texts.
#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
constexpr const char* kContext = "VestaloomCore";
}

QString L(const char* frenchText)
{
    return QCoreApplication::translate(kContext, frenchText);
}

QString L(const QString& frenchText)
{
    const QByteArray utf8 = frenchText.toUtf8();
    return QCoreApplication::translate(kContext, utf8.constData());
}

QString LP(const char* frenchPattern, const QStringList& arguments, std::optional<qint64> count)
{
    QString text = count ? QCoreApplication::translate(kContext, frenchPattern, nullptr, int(*count))
                         : QCoreApplication::translate(kContext, frenchPattern);
    // Replace %1 … %n in one pass so an argument that itself holds "%2" is left alone.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1].isDigit()) {
            qsizetype j = i + 1;
            int index = 0;
            while (j < text.size() && text[j].isDigit())
                index = index * 10 + text[j++].digitValue();
            if (index >= 1 && index <= arguments.size()) {
                out += arguments[index - 1];
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
