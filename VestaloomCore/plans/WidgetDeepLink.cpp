// The links of the application's own URL scheme.
#include "plans/WidgetDeepLink.h"

#include "text/TextKit.h"

namespace
{

// The parts of a URL's text that the links need, split as RFC 3986 does, without changing case.
struct UrlParts {
    QString scheme;
    std::optional<QString> host; // absent without an authority ("//")
    QString path;
};

bool isSchemeText(QStringView s)
{
    if (s.isEmpty() || !s[0].isLetter() || s[0].unicode() > 0x7f)
        return false;
    for (const QChar c : s) {
        const bool ascii = c.unicode() < 0x80;
        if (!ascii
            || !(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

std::optional<UrlParts> split(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    UrlParts parts;
    parts.scheme = text.left(colon);
    if (!isSchemeText(parts.scheme))
        return std::nullopt;

    QStringView rest = QStringView(text).mid(colon + 1);
    // Query and fragment play no part in a link.
    qsizetype cut = rest.size();
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1Char('?') || rest[i] == QLatin1Char('#')) {
            cut = i;
            break;
        }
    }
    rest = rest.left(cut);

    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.mid(2);
        qsizetype authorityEnd = rest.indexOf(QLatin1Char('/'));
        if (authorityEnd < 0)
            authorityEnd = rest.size();
        QStringView authority = rest.left(authorityEnd);
        const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
        if (at >= 0)
            authority = authority.mid(at + 1);
        // A port follows the last colon, unless that colon sits inside an IPv6 literal.
        const qsizetype portColon = authority.lastIndexOf(QLatin1Char(':'));
        if (portColon >= 0 && portColon > authority.lastIndexOf(QLatin1Char(']')))
            authority = authority.left(portColon);
        parts.host = authority.toString();
        parts.path = rest.mid(authorityEnd).toString();
    } else {
        parts.path = rest.toString();
    }
    return parts;
}

} // namespace

std::optional<WidgetDeepLink> WidgetDeepLink::fromUrl(const QString& urlText)
{
    // Text that is no URL at all (spaces, stray characters) denotes nothing.
    if (!QUrl(urlText, QUrl::StrictMode).isValid())
        return std::nullopt;
    const std::optional<UrlParts> parts = split(urlText);
    if (!parts || parts->scheme != scheme())
        return std::nullopt;
    if (!parts->host || parts->host->isEmpty())
        return std::nullopt;
    if (*parts->host == QLatin1String("expiring"))
        return expiring();
    if (*parts->host != QLatin1String("item"))
        return std::nullopt;

    // Path components: the leading "/" is one of its own; trailing and repeated slashes give
    // no empty component.
    const QString& path = parts->path;
    if (path.isEmpty())
        return std::nullopt;
    QString last;
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        last = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    else
        last = QUrl::fromPercentEncoding(pieces.last().toUtf8());
    const std::optional<QUuid> id = TextKit::parseUuid(last);
    if (!id)
        return std::nullopt;
    return item(*id);
}

QString WidgetDeepLink::schemeOf(const QString& urlText)
{
    const std::optional<UrlParts> parts = split(urlText);
    return parts ? parts->scheme : QString();
}

QString WidgetDeepLink::urlText() const
{
    switch (m_kind) {
    case Kind::item:
        return scheme() + QStringLiteral("://item/") + TextKit::uuidText(m_itemId);
    case Kind::expiring:
        break;
    }
    return scheme() + QStringLiteral("://expiring");
}

QUrl WidgetDeepLink::url() const
{
    const QUrl url(urlText(), QUrl::StrictMode);
    return url.isValid() ? url : QUrl::fromLocalFile(QStringLiteral("/"));
}
