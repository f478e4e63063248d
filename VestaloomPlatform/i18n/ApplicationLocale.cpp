/*
 * Sets the default locale from the system's, then installs Qt's translations for it. The two steps
 * share only QLocale's default: adopt() writes it, and translateQt() reads it to choose the
 * catalogue and decide on the French supplement, so adopt() must come first.
 */
#include "i18n/ApplicationLocale.h"

#include "i18n/QtTextsSupplement.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

QLocale ApplicationLocale::forSystem(const QLocale& system)
{
    if (system.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return system;
}

void ApplicationLocale::adopt()
{
    QLocale::setDefault(forSystem(QLocale::system()));
}

bool ApplicationLocale::translateQt()
{
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Installing a translator does not transfer ownership; the application, as parent, deletes it.
    catalogue->setParent(QCoreApplication::instance());
    if (!QCoreApplication::installTranslator(catalogue.release()))
        return false;
    // The texts Qt's French catalogue lacks; asked before it, as the later one is.
    if (QLocale().language() == QLocale::French) {
        auto supplement = std::make_unique<QtTextsSupplement>(QCoreApplication::instance());
        QCoreApplication::installTranslator(supplement.release());
    }
    return true;
}
