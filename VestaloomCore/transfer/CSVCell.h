// The quoting of one CSV cell as the export and the template write it, and the guard on free text.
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

// A spreadsheet runs a cell that opens with one of these as a formula.
inline bool opensFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Spreadsheets show a cell behind an apostrophe as text and hide the apostrophe.
inline constexpr char16_t textMark = u'\'';

// Free text as the export writes it: behind the text mark when a spreadsheet would take it for
// a formula, and also when it opens with the mark itself, so that restored() knows which marks
// it put there.
inline QString guarded(const QString& text)
{
    if (text.isEmpty() || !(opensFormula(text.front()) || text.front() == textMark))
        return text;
    return QChar(textMark) + text;
}

// The text a free-text cell holds: without the mark guarded() put in front. A mark followed by
// anything else is the user's own and stays.
inline QString restored(const QString& cell)
{
    if (cell.size() < 2 || cell.front() != textMark || !(opensFormula(cell[1]) || cell[1] == textMark))
        return cell;
    return cell.mid(1);
}

} // namespace CSVCell
