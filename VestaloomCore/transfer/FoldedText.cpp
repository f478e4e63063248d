// Case- and accent-insensitive forms of texts.
#include "transfer/FoldedText.h"

#include "text/TextKit.h"

#include <QLocale>

namespace FoldedText
{

// Trims texts and folds them into the form in which names and serial numbers are compared. The two
// character tests are the predicates of one shared trimming helper, and foldedForm() chains the
// folding and the wider trim.
bool isSpaceOrTab(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return QChar(c).category() == QChar::Separator_Space;
}

bool isWhiteSpace(char16_t c)
{
    // Line breaks need their own test because none of them is in the space separator category that
    // isSpaceOrTab() checks.
    if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029)
        return true;
    return isSpaceOrTab(c);
}

namespace
{

template <class Pred> QString foldedTrimmedBy(const QString& text, Pred pred)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && pred(text[begin].unicode()))
        ++begin;
    // Stopping at begin makes a text of only trimmed characters come out empty.
    while (end > begin && pred(text[end - 1].unicode()))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

} // namespace

QString trimmedSpacesAndTabs(const QString& text)
{
    return foldedTrimmedBy(text, isSpaceOrTab);
}

QString trimmedWhiteSpace(const QString& text)
{
    return foldedTrimmedBy(text, isWhiteSpace);
}

bool isBlank(QStringView text)
{
    for (QChar c : text)
        if (!isWhiteSpace(c.unicode()))
            return false;
    return true;
}

QString folded(const QString& text)
{
    return TextKit::foldCaseAndDiacritics(text, QLocale::c());
}

QString foldedForm(const QString& text)
{
    // Folding goes first because dropping a combining mark can leave a space at the end of the
    // text, which the trim must still remove.
    return trimmedWhiteSpace(folded(text));
}

} // namespace FoldedText
