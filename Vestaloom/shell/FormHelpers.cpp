/*
 * Turns stored colour texts into colours and builds small widgets and texts that forms have in
 * common. Colour reading trims both ends of the text, then accumulates the digits in one pass and
 * leaves with the fallback at the first thing it cannot read. The alert button takes its title
 * from the same lookup that is offered separately, so both show the same text.
 */
#include "shell/FormHelpers.h"

#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <limits>

namespace
{

constexpr QRgb hexFallback = 0x4A90E2;

// Letters, digits and combining marks are what the trimming keeps at both ends.
bool isKept(QChar c)
{
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing
        || c.category() == QChar::Mark_SpacingCombining || c.category() == QChar::Mark_Enclosing;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QColor colorFromHex(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !isKept(text[begin]))
        ++begin;
    while (end > begin && !isKept(text[end - 1]))
        --end;
    if (begin == end)
        return QColor::fromRgb(hexFallback);

    quint64 value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return QColor::fromRgb(hexFallback);
        constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
        // Tested before multiplying, so that value * 16 + digit stays within the signed 64-bit
        // maximum: sixteen digits starting with 7 still pass, sixteen starting with 8 give the
        // fallback.
        if (value > (largest - quint64(digit)) / 16)
            return QColor::fromRgb(hexFallback);
        value = value * 16 + quint64(digit);
    }
    // Digits above the low six are cut off: "FF6C5CE7" gives 6C5CE7. Short texts are not doubled:
    // "FFF" is read as 000FFF, so red 0, green 15, blue 255.
    return QColor::fromRgb(QRgb(value & 0xFFFFFF));
}

QString editorSaveHelpText(bool missingRequired)
{
    return missingRequired ? appText("Renseignez les champs marqués « Requis » pour enregistrer.")
                           : appText("Enregistrer");
}

QString alertOKButtonText()
{
    return appText("OK");
}

QPushButton* makeAlertOKButton(const std::function<void()>& action, QWidget* parent)
{
    auto* button = new QPushButton(alertOKButtonText(), parent);
    button->setAccessibleName(button->text());
    // The lambda holds its own copy of the action; with an empty one the click does nothing.
    QObject::connect(button, &QPushButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}

QLabel* sheetHeading(const QString& title, QWidget* parent)
{
    auto* heading = new QLabel(title, parent);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    heading->setFont(font);
    return heading;
}

QHBoxLayout* sheetButtonRow(QPushButton* cancel, QPushButton* confirm)
{
    // Made without a parent: the caller has to install it in a layout.
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}
