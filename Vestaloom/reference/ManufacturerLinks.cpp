/*
 * Turns stored text into links, keeping the text itself as the title; absent or empty text gives
 * no link.
 */
#include "reference/ManufacturerLinks.h"

namespace ManufacturerLinks
{
std::optional<Link> web(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    const QString address = stored->contains(QLatin1String("://")) ? *stored : QStringLiteral("https://") + *stored;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare host was given the https scheme and passes, while text that brings its own ftp scheme
    // is refused.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return Link { *stored, url };
}

std::optional<Link> phone(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    QString dial;
    // Spaces and punctuation are dropped: 01 23-45 becomes 012345.
    for (const QChar c : *stored)
        if (c.isNumber() || c == u'+')
            dial.append(c);
    const QUrl url(QStringLiteral("tel:") + dial, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return Link { *stored, url };
}
} // namespace ManufacturerLinks
