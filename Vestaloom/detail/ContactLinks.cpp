/*
 * Builds web, mail and telephone links from stored texts and opens them. The builders give no
 * value for a text they refuse, so a caller can leave out the button; openContactLink() reports
 * how the opening went.
 */
#include "detail/ContactLinks.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

std::optional<QUrl> webSiteLink(const QString& stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    const QString address = stored.contains(QLatin1String("://")) ? stored : QStringLiteral("https://") + stored;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

bool isPlainMailAddress(const QString& address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The first test covers both a missing "@" (-1) and a leading one (0).
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QLatin1Char('?') || c == QLatin1Char('&') || c == QLatin1Char('#'))
            return false;
    }
    return true;
}

std::optional<QUrl> mailLink(const QString& address)
{
    if (!isPlainMailAddress(address))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // In decoded mode a "%" is an ordinary character and gets encoded, not read as the start of an
    // escape.
    url.setPath(address, QUrl::DecodedMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString dialableNumber(const QString& phone)
{
    QString number;
    for (const QChar c : phone) {
        // "01.23-45" gives "012345".
        if (c.isNumber() || c == QLatin1Char('+'))
            number.append(c);
    }
    return number;
}

std::optional<QUrl> phoneLink(const QString& phone)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(dialableNumber(phone), QUrl::DecodedMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

LinkOpening openContactLink(const QUrl& url, const std::function<bool(const QUrl&)>& opener)
{
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (opened)
        return LinkOpening::opened;
    if (url.scheme() == QLatin1String("tel")) {
        // Copies the path alone, without "tel:".
        QGuiApplication::clipboard()->setText(url.path(QUrl::FullyDecoded));
        return LinkOpening::copiedNumber;
    }
    return LinkOpening::failed;
}
