#include "i18n/ApplicationLocale.h"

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
    catalogue->setParent(QCoreApplication::instance());
    return QCoreApplication::installTranslator(catalogue.release());
}
