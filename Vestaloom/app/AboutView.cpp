/*
 * Builds the fixed-width About panel, and the window that wraps it, out of labels stacked from top
 * to bottom. The constructor does the work once: static helpers turn the application's names,
 * version, bundle identifier and current locale into text and addresses, and small local functions
 * turn those into styled, named labels. The static helpers read no widget state, so they can be
 * called without a window. Afterwards only the link labels have code that reacts, rewriting their
 * markup when the palette changes.
 */
#include "app/AboutView.h"

#include "design/DSFont.h"
#include "shell/AppStrings.h"
#include "shell/BuildRevision.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// pageAddress() puts a slash straight after this value, so a value that ended in one would give
// two in a row.
const QString website = QStringLiteral(VESTALOOM_WEBSITE);

// A rich-text label keeps the link colour of the palette it was laid out with; this one follows
// palette changes (a light/dark switch while the window is open).
class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString& label, const QString& address, QWidget* parent)
        : QLabel(parent)
        , m_label(label)
        , m_address(address)
    {
        setTextFormat(Qt::RichText);
        setOpenExternalLinks(true);
        setAlignment(Qt::AlignCenter);
        setAccessibleName(label);
        render();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            render();
    }

private:
    void render()
    {
        // The three-argument arg() fills the places in one pass, so a percent sign inside the
        // address, as in %20, is not taken for another place. Escaping keeps quotes and angle
        // brackets from ending the attribute or the tag. The colour is written into the markup,
        // which is why a palette change needs the text built again.
        setText(QStringLiteral("<a href=\"%1\" style=\"color:%3\">%2</a>")
                    .arg(m_address.toHtmlEscaped(), m_label.toHtmlEscaped(), palette().color(QPalette::Link).name()));
    }

    QString m_label;
    QString m_address;
};

QLabel* link(const QString& label, const QString& address, const QString& name, QWidget* parent)
{
    auto* view = new LinkLabel(label, address, parent);
    view->setObjectName(name);
    view->setFont(DSFont::style(DSTextStyle::callout));
    return view;
}

QLabel* text(const QString& content, const QString& name, QWidget* parent)
{
    auto* view = new QLabel(content, parent);
    view->setObjectName(name);
    // Keeps Qt from taking a name or a version that looks like markup for rich text.
    view->setTextFormat(Qt::PlainText);
    view->setAlignment(Qt::AlignCenter);
    view->setWordWrap(true);
    view->setFont(DSFont::style(DSTextStyle::callout));
    return view;
}

QVBoxLayout* stack(int spacing)
{
    // Made without a parent: addLayout() later hands it to the outer layout, which then owns it.
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

AboutView::AboutView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vestaloom.about"));
    // With margins of 28 on both sides, 340 leaves 284 for the labels; longer lines from text()
    // wrap.
    setFixedWidth(340);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(12);

    auto* image = new QLabel(this);
    image->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);

    QLabel* name = text(displayName(QApplication::applicationDisplayName(), QApplication::applicationName()),
        QStringLiteral("vestaloom.about.name"), this);
    // Replaces the callout font that text() has just set.
    name->setFont(DSFont::style(DSTextStyle::title2, QFont::DemiBold));
    layout->addWidget(name);

    // The rights notice follows the real year, never the demonstration clock.
    QVBoxLayout* rights = stack(4);
    // QString::number() writes plain digits, so a year never gets a thousands separator. The
    // rights holder is joined on at compile time, so its macro must be a string literal.
    rights->addWidget(text(appText("© %@ " VESTALOOM_RIGHTS_HOLDER, { QString::number(QDate::currentDate().year()) }),
        QStringLiteral("vestaloom.about.rights"), this));
    rights->addWidget(link(website, website, QStringLiteral("vestaloom.about.website"), this));
    layout->addLayout(rights);

    QLabel* version = text(versionLine(QStringLiteral(VESTALOOM_VERSION), buildRevision()),
        QStringLiteral("vestaloom.about.version"), this);
    // A palette role instead of a fixed colour, so the dimmed text follows a light or dark switch.
    version->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(version);

    const QString identifier = QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER);
    QVBoxLayout* pages = stack(4);
    // QLocale() is the default locale at this moment; the addresses are not built again if it
    // changes later.
    pages->addWidget(
        link(appText("Support"), pageAddress(website, QLocale(), identifier, QStringLiteral("support.html")),
            QStringLiteral("vestaloom.about.support"), this));
    pages->addWidget(
        link(appText("Confidentialité"), pageAddress(website, QLocale(), identifier, QStringLiteral("privacy.html")),
            QStringLiteral("vestaloom.about.privacy"), this));
    layout->addLayout(pages);
}

QString AboutView::languagePath(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::English:
        return QStringLiteral("/en");
    case QLocale::German:
        return QStringLiteral("/de");
    case QLocale::Italian:
        return QStringLiteral("/it");
    case QLocale::Spanish:
        return QStringLiteral("/es");
    case QLocale::Japanese:
        return QStringLiteral("/ja");
    case QLocale::Chinese:
        // The script decides, not the territory: zh_CN is written in simplified characters and
        // gives /zh-Hans, zh_TW in traditional ones and gives /zh-HK.
        return locale.script() == QLocale::SimplifiedHanScript ? QStringLiteral("/zh-Hans") : QStringLiteral("/zh-HK");
    default:
        return QString();
    }
}

QString AboutView::productPath(const QString& bundleIdentifier)
{
    // Empty parts are dropped, so a trailing dot does not hide the last piece, and dots alone
    // count as no identifier.
    const QStringList pieces = bundleIdentifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QString();
    // org.example.Loom gives loom, and so does Loom.example.com, whose last piece is com. The
    // comparison is case-sensitive and comes before the lowering. The reference points into
    // pieces, so it must not outlive that list.
    const QString& chosen = pieces.constLast() == QLatin1String("com") ? pieces.constFirst() : pieces.constLast();
    return chosen.toLower();
}

QString AboutView::pageAddress(
    const QString& site, const QLocale& locale, const QString& bundleIdentifier, const QString& page)
{
    return site + languagePath(locale) + QLatin1Char('/') + productPath(bundleIdentifier) + QLatin1Char('/') + page;
}

QString AboutView::versionLine(const QString& version, const QString& build)
{
    const QString dash = QStringLiteral("—");
    return appText("Version %@ (build %@)", { version.isEmpty() ? dash : version, build.isEmpty() ? dash : build });
}

QString AboutView::displayName(const QString& displayName, const QString& name)
{
    if (!displayName.isEmpty())
        return displayName;
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Vestaloom");
}

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(appText("À propos de Vestaloom"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the window to the layout's size hint: it follows the content and the user cannot resize
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new AboutView(this));
}
