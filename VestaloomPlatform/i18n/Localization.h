// Localization: lookup of the French source texts in the translations, and filling of their placeholders.
#pragma once

#include <QString>
#include <QStringList>

// French is the source language: a text is looked up by its French wording under a context
// ("VestaloomCore" for the core library) and comes back unchanged when no translation exists.
//
// Placeholders: texts written with the platform's format placeholders ("%@", "%d", "%lld",
// "%1$@", "%%") are turned into Qt's numbered ones ("%1", "%2" …, "%") by qtPlaceholders();
// format() fills either kind in one pass, so an argument that itself holds "%1" stays as it is.
namespace Localization
{

QString lookup(const char* context, const QString& key);
// Plural-aware lookup: the translation chosen for count, with "%n" replaced by count.
QString lookup(const char* context, const QString& key, int count);

// "%@ du parc" → "%1 du parc"; "%1$@ … %2$@" → "%1 … %2"; "%lld appareil(s)" → "%1 appareil(s)";
// "%%" → "%". Sequential placeholders are numbered in order of appearance; Qt's own "%1" … and
// any other text are left alone.
QString qtPlaceholders(const QString& pattern);

// Fills a pattern's placeholders, in the platform's form or in Qt's ("%1" … "%99"), with args
// (the first argument for "%1" / the first "%@"). A placeholder without an argument stays as
// written.
QString format(const QString& pattern, const QStringList& args);

} // namespace Localization
