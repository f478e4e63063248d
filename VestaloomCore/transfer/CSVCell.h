// The quoting of one CSV cell as the export and the template write it.
#pragma once

#include <QString>

namespace CSVCell
{

// The text between double quotes, each double quote inside doubled.
inline QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace CSVCell
