// The links of the application's own URL scheme that lead from the widget back into the application.
#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

// Two links exist: one item ("vestaloom://item/<UUID>") and the list of items that expire soon
// ("vestaloom://expiring"). The widget, the calendar events and the search index carry them; the
// main window parses every URL it is asked to open and ignores those that give no link.
//
// Parsing works on the URL's text, not on a QUrl: QUrl lower-cases scheme and host, and a link
// whose scheme or host differs only by case is not one of ours.
class WidgetDeepLink
{
public:
    enum class Kind { item, expiring };

    static WidgetDeepLink item(const QUuid& id) { return WidgetDeepLink(Kind::item, id); }
    static WidgetDeepLink expiring() { return WidgetDeepLink(Kind::expiring, QUuid()); }

    // Reads a URL's text; nothing when it denotes no link.
    static std::optional<WidgetDeepLink> fromUrl(const QString& urlText);

    static QString scheme() { return QStringLiteral("vestaloom"); }
    // The scheme of a URL's text as written (QUrl would lower-case it); empty when it has none.
    static QString schemeOf(const QString& urlText);

    Kind kind() const { return m_kind; }
    // The item's id for an item link; the null UUID for the expiring link.
    QUuid itemId() const { return m_itemId; }

    // The URL's text as the table of links gives it (UUID upper-case).
    QString urlText() const;
    // The URL of the link; the file URL of "/" should its text ever not form a URL.
    QUrl url() const;

    friend bool operator==(const WidgetDeepLink& a, const WidgetDeepLink& b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::item || a.m_itemId == b.m_itemId);
    }

private:
    WidgetDeepLink(Kind kind, const QUuid& id)
        : m_kind(kind)
        , m_itemId(id)
    {
    }

    Kind m_kind;
    QUuid m_itemId;
};
