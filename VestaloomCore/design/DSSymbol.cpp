// Symbol names → Breeze icon names, bundled fallback drawings and tinting.
#include "design/DSSymbol.h"

#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

namespace
{
// The hash is built on the first call and shared by later ones. Several symbols may share one icon
// name, so the mapping cannot be reversed: "shield" and "shield.lefthalf.filled" both give
// "security-medium". A symbol may also be absent here and still have a drawing in bundled(), as
// "wrench" does.
const QHash<QString, QString>& table()
{
    // Keys match exactly, so each variant needs its own row: "printer" is found, "printer.fill" is
    // not. Keep keys unique, because a later row with the same key would replace the earlier one.
    static const QHash<QString, QString> names {
        { "plus", "list-add" },
        { "camera", "camera-photo" },
        { "bell", "preferences-desktop-notification-bell" },
        { "bell.badge.fill", "notifications" },
        { "checkmark.seal", "task-complete" },
        { "checkmark.shield", "security-high" },
        { "checkmark.shield.fill", "security-high" },
        { "shield", "security-medium" },
        { "shield.lefthalf.filled", "security-medium" },
        { "exclamationmark.shield", "security-low" },
        { "xmark.shield", "security-low" },
        { "xmark.shield.fill", "security-low" },
        { "xmark", "dialog-cancel" },
        { "xmark.circle", "dialog-cancel" },
        { "eurosign.circle", "view-financial-list" },
        { "hand.raised", "emblem-important" },
        { "hand.tap", "input-touchscreen" },
        { "book.pages", "documentation" },
        { "book.closed", "help-contents" },
        { "shippingbox", "package" },
        { "archivebox", "archive-insert" },
        { "shippingbox.and.arrow.backward", "archive-extract" },
        { "house", "go-home" },
        { "building.2", "go-home" },
        { "building.2.fill", "go-home" },
        { "building.2.crop.circle", "view-bank" },
        { "storefront", "view-bank" },
        { "person.2", "system-users" },
        { "person.crop.circle", "user-identity" },
        { "person.crop.circle.fill", "user-identity" },
        { "person.crop.circle.badge.checkmark", "im-user" },
        { "tag", "tag" },
        { "doc", "text-x-generic" },
        { "doc.text", "x-office-document" },
        { "doc.text.fill", "x-office-document" },
        { "doc.text.image", "x-office-document" },
        { "doc.text.magnifyingglass", "document-preview" },
        { "doc.badge.plus", "document-new" },
        { "doc.badge.arrow.up", "document-export" },
        { "folder", "folder" },
        { "magnifyingglass", "edit-find" },
        { "chevron.left", "go-previous" },
        { "chevron.right", "go-next" },
        { "arrow.clockwise", "view-refresh" },
        { "arrow.trianglehead.2.clockwise", "view-refresh" },
        { "arrow.triangle.2.circlepath", "view-refresh" },
        { "arrow.up.arrow.down", "view-sort" },
        { "clock", "clock" },
        { "clock.arrow.circlepath", "view-history" },
        { "clock.badge.exclamationmark", "chronometer" },
        { "calendar", "view-calendar" },
        { "calendar.badge.clock", "view-calendar-upcoming-events" },
        { "bookmark", "bookmarks" },
        { "bookmark.fill", "bookmarks" },
        { "trash", "edit-delete" },
        { "pencil", "document-edit" },
        { "square.and.arrow.down", "document-import" },
        { "square.and.arrow.up", "document-export" },
        { "square.grid.2x2", "view-grid" },
        { "list.bullet.rectangle", "view-list-details" },
        { "tablecells", "table" },
        { "tablecells.badge.ellipsis", "table" },
        { "plus.rectangle.on.rectangle", "list-add" },
        { "wrench.and.screwdriver", "tools" },
        { "wrench.and.screwdriver.fill", "tools" },
        { "stethoscope", "tools-report-bug" },
        { "heart", "love" },
        { "heart.fill", "love" },
        { "gear", "configure" },
        { "apple.logo", "computer" },
        { "info.circle", "dialog-information" },
        { "questionmark.circle", "help-about" },
        { "exclamationmark.circle", "emblem-important" },
        { "exclamationmark.triangle", "dialog-warning" },
        { "exclamationmark.triangle.fill", "dialog-warning" },
        { "exclamationmark.icloud", "state-warning" },
        { "icloud.fill", "folder-cloud" },
        { "externaldrive.badge.exclamationmark", "drive-harddisk" },
        { "internaldrive", "drive-harddisk" },
        { "cylinder.split.1x2", "database-index" },
        { "barcode.viewfinder", "view-barcode" },
        { "envelope", "mail-message" },
        { "phone", "call-start" },
        { "phone.fill", "call-start" },
        { "safari", "internet-web-browser" },
        { "ellipsis.circle", "overflow-menu" },
        { "music.note", "audio-x-generic" },
        { "desktopcomputer", "computer" },
        { "laptopcomputer", "computer-laptop" },
        { "tv", "video-television" },
        { "car", "car" },
        { "washer", "shape-cuboid" },
        { "headphones", "audio-headphones" },
        { "speaker.wave.2", "speaker" },
        { "gamecontroller", "input-gamepad" },
        { "iphone", "phone" },
        { "printer", "printer" },
        { "camera.fill", "camera-photo" },
    };
    return names;
}

// Drawings for the symbols whose shape carries meaning on its own, those the theme lacks, and the fallback.
// The theme draws "bookmark" and "bookmark.fill" alike, so both are drawn here: an applied saved search
// must look apart from none.
const QHash<QString, QByteArray>& bundled()
{
    // Each drawing is black on a transparent ground in a 16 by 16 view box. Tinting keeps only the
    // opacity, so a background shape would turn the whole glyph into a block. The "fallback" entry
    // must stay: icon() ends there when nothing else matches, and a missing key would render as an
    // empty pixmap.
    static const QHash<QString, QByteArray> drawings {
        // The theme draws these two as emblems (a check on a filled square): tinted, only the square would show.
        { "checkmark",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2.75 8.5l3.25 3.25 7.25-7.5" fill="none" stroke="#000" stroke-width="1.75" stroke-linecap="round" stroke-linejoin="round"/></svg>)" },
        { "checkmark.circle",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="6.25" fill="none" stroke="#000" stroke-width="1.5"/><path d="M5 8.25l2 2 4-4.25" fill="none" stroke="#000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/></svg>)" },
        { "circle",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="6.25" fill="none" stroke="#000" stroke-width="1.5"/></svg>)" },
        { "exclamationmark.circle.fill",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm-1 3v5h2V4zm0 6.5v2h2v-2z"/></svg>)" },
        { "bicycle",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g fill="none" stroke="#000" stroke-width="1.25" stroke-linejoin="round" stroke-linecap="round"><circle cx="3.75" cy="10.5" r="2.75"/><circle cx="12.25" cy="10.5" r="2.75"/><path d="M3.75 10.5L6.25 5.5L8.25 10.5ZM6.25 5.5H11M8.25 10.5L11 5.5L12.25 10.5M5 4.5h2.5M10.25 3.75l.75 1.75h1.25"/></g></svg>)" },
        { "gift",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g fill="none" stroke="#000" stroke-width="1.25" stroke-linejoin="round"><rect x="2" y="5.5" width="12" height="3" rx=".5"/><path d="M3 8.5V14h10V8.5M8 5.5V14"/><path d="M8 5.5C6.5 2.5 4 2.75 4.5 4.25S7 5.5 8 5.5zM8 5.5c1.5-3 4-2.75 3.5-1.25S9 5.5 8 5.5z"/></g></svg>)" },
        { "leaf",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g fill="none" stroke="#000" stroke-width="1.25" stroke-linejoin="round" stroke-linecap="round"><path d="M3 13C3 6.5 7 3 13.5 2.5 13 9 9.5 13 3 13zM3 13l6.5-6.5"/></g></svg>)" },
        { "wrench",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g fill="none" stroke="#000" stroke-width="1.25" stroke-linejoin="round"><path d="M10.5 2a3.5 3.5 0 0 0-3.3 4.6L2.6 11.2a1.5 1.5 0 0 0 2.2 2.2l4.6-4.6A3.5 3.5 0 0 0 13.9 5.4l-2 2-1.9-.5-.5-1.9 2-2A3.5 3.5 0 0 0 10.5 2z"/></g></svg>)" },
        { "bookmark",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M3.5 1.5h9v13L8 11.25 3.5 14.5zM5 3v8.6l3-2.2 3 2.2V3z"/></svg>)" },
        { "bookmark.fill",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M3.5 1.5h9v13L8 11.25 3.5 14.5z"/></svg>)" },
        { "square.fill",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="2" y="2" width="12" height="12" rx="2"/></svg>)" },
        { "fallback",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="2" y="2" width="12" height="12" rx="3" fill="none" stroke="#000" stroke-width="1.5"/><circle cx="8" cy="8" r="2"/></svg>)" },
    };
    return drawings;
}

// The work sits in the initialiser of a static, so it runs once per process and later calls cost
// next to nothing. It has to come before a theme lookup, which is why isKnown() and icon() both
// start with it.
void chooseTheme()
{
    // Without a desktop session (offscreen, a bare X server) Qt searches no system folder and
    // names no theme; the symbols still come from the installed Breeze theme then.
    static const bool chosen = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList system = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
        for (const QString& path : system) {
            // Paths Qt already had stay in front and so keep precedence; system folders are
            // appended, and one that is already listed is not added twice.
            if (!paths.contains(path))
                paths << path;
        }
        QIcon::setThemeSearchPaths(paths);
        const QString current = QIcon::themeName();
        // "hicolor" is the freedesktop base theme that others fall back on, so it counts as no
        // choice here. A theme that is really set, such as "breeze-dark", is left alone.
        if (current.isEmpty() || current == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    // The variable exists only for its initialiser; this silences the unused warning.
    Q_UNUSED(chosen);
}

// Renders one drawing at five pixel sizes, from which QIcon picks when asked for a size. QIcon
// shrinks a stored pixmap but does not enlarge it: a request for 20 pixels is served from the 24
// pixel one, while a request for 120 gets 96 and is enlarged in DSSymbol::pixmap().
QIcon bundledIcon(const QString& key)
{
    const QByteArray svg = bundled().value(key);
    QIcon icon;
    QSvgRenderer renderer(svg);
    for (int size : { 16, 24, 32, 48, 96 }) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, and the SVG paints only its own shapes, so the rest
        // must be cleared first.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // Painting must end before the pixmap is copied into the icon, since a pixmap should not
        // be shared while a painter is still active on it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

// Only reads the table and does not ask the theme, so it needs no chooseTheme(). An empty result
// does not mean there is no picture: "gift" gives an empty name but has a bundled drawing.
QString DSSymbol::themeName(const QString& symbol)
{
    return table().value(symbol);
}

// The answer for a symbol found only in the table depends on the theme in use, while one with a
// bundled drawing is known under any theme. "gift" has no theme name, so the first test fails and
// the drawing decides.
bool DSSymbol::isKnown(const QString& symbol)
{
    chooseTheme();
    const QString name = themeName(symbol);
    return (!name.isEmpty() && QIcon::hasThemeIcon(name)) || bundled().contains(symbol);
}

// Tries the bundled drawing, then the theme's "-symbolic" icon, then its plain icon, then the
// fallback drawing. For example "phone" has no drawing and maps to "call-start", so
// "call-start-symbolic" is tried before "call-start".
QIcon DSSymbol::icon(const QString& symbol)
{
    chooseTheme();
    // Drawings come before the table because "bookmark" and "bookmark.fill" are in both, and the
    // table would give them the same icon. The name "fallback" skips this branch, finds no table
    // entry and ends at the same drawing below.
    if (bundled().contains(symbol) && symbol != QLatin1String("fallback"))
        return bundledIcon(symbol);
    const QString name = themeName(symbol);
    if (name.isEmpty())
        return bundledIcon(QStringLiteral("fallback"));
    // Symbols are tinted: a full-colour theme icon (the large sizes of devices and places) would come out as a
    // solid silhouette, so its monochrome "-symbolic" form is preferred wherever the theme has one.
    const QString symbolic = name + QStringLiteral("-symbolic");
    // Both names are tested before use, since fromTheme() returns a null icon for a name it cannot
    // find and the symbol would then be blank.
    if (QIcon::hasThemeIcon(symbolic))
        return QIcon::fromTheme(symbolic);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return bundledIcon(QStringLiteral("fallback"));
}

// Draws the icon centred on a transparent square and then recolours it, so the icon contributes
// its shape and opacity but not its own colours. The work is done in physical pixels: size 16 at
// ratio 2 is painted on 32 by 32 pixels and still takes up 16 by 16 in a layout.
QPixmap DSSymbol::pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio)
{
    // Rounds to whole pixels, so 15 at ratio 1.25 is 18.75 and becomes 19. The lower bound of 1
    // keeps a size of 0 from producing a null pixmap, on which a painter cannot start.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap glyph = icon(symbol).pixmap(QSize(pixels, pixels));
    // The icon may come back in other dimensions than asked for. Scaling keeps its proportions, so
    // a glyph that is not square fills one side and leaves room on the other.
    if (glyph.size() != QSize(pixels, pixels))
        glyph = glyph.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap tinted(pixels, pixels);
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    // Halving the spare room centres the glyph: 32 by 24 on a 32 pixel canvas is drawn at 0, 4.
    painter.drawPixmap((pixels - glyph.width()) / 2, (pixels - glyph.height()) / 2, glyph);
    // SourceIn multiplies the fill by the opacity already on the canvas, so empty pixels stay
    // empty and soft edges stay soft. The glyph must therefore be drawn first; on an empty canvas
    // the fill would leave nothing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    // Set only after painting: with a ratio of 2 in place earlier, the painter would read the
    // offsets and the fill rectangle as logical units and double them.
    tinted.setDevicePixelRatio(devicePixelRatio);
    return tinted;
}
