// AboutView: the content of the About window: image, name, rights, web site, version and help links.
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>

// Object names "vestaloom.about.name", ".rights", ".website", ".version", ".support", ".privacy".
// Build information comes from CMake: the version and the git revision of the build.
class AboutView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutView(QWidget* parent = nullptr);

    // "/en", "/de", "/it", "/es", "/ja"; "/zh-Hans" for simplified Chinese, else "/zh-HK"
    // for Chinese; empty for any other language or none.
    static QString languagePath(const QLocale& locale);
    // The last dot-separated piece of the identifier (the first one when the last is "com"), in
    // lower case; empty without an identifier.
    static QString productPath(const QString& bundleIdentifier);
    // <site><language path>/<product path>/support.html (or privacy.html).
    static QString pageAddress(
        const QString& site, const QLocale& locale, const QString& bundleIdentifier, const QString& page);
    // "Version %@ (build %@)", each part "—" when missing.
    static QString versionLine(const QString& version, const QString& build);
    // The display name, else the name, else "Vestaloom".
    static QString displayName(const QString& displayName, const QString& name);
};

// The About window: one, titled "À propos de Vestaloom", sized to its content.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};
