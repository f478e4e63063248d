// The application's locale: the user's own, French where the system names none.
#include "i18n/ApplicationLocale.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

// Checks which locale the application takes from the system's, how dates and amounts then read,
// and that Qt's own texts turn French once translateQt has run. The first two tests only compute
// values. The last one changes the process's default locale and installs translators, so it has to
// undo both before other tests run.
TEST(ApplicationLocaleTest, OnlyAnUnnamedSystemLocaleBecomesFrench)
{
    struct Case {
        const char* system;
        const char* expected;
    };
    const Case cases[] = {
        { "C", "fr_FR" },
        { "POSIX", "fr_FR" },
        { "C.UTF-8", "fr_FR" },
        { "fr_FR", "fr_FR" },
        { "fr_BE", "fr_BE" },
        { "fr_CA", "fr_CA" },
        { "en_US", "en_US" }, // a user who chose English keeps English dates
        { "de_DE", "de_DE" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationLocale::forSystem(QLocale(QString::fromLatin1(c.system))).name(),
            QString::fromLatin1(c.expected))
            << c.system;
}

TEST(ApplicationLocaleTest, DatesAndAmountsOfAnUnnamedSystemAreFrench)
{
    const QLocale locale = ApplicationLocale::forSystem(QLocale::c());
    EXPECT_EQ(locale.toString(QDate(2026, 3, 15), QLocale::LongFormat), QStringLiteral("dimanche 15 mars 2026"));
    // The thousands are grouped with a narrow no-break space and the euro sign follows a no-break
    // space; ordinary spaces would not compare equal.
    EXPECT_EQ(locale.toCurrencyString(1234.5, QStringLiteral("€")), QStringLiteral("1\u202f234,50\u00a0€"));
}

// Qt's own texts (here a text field's context menu, as in every dialog Qt draws) follow the
// interface's language once its catalogue is loaded.
TEST(ApplicationLocaleTest, QtsOwnMenusSpeakFrenchOnceTheCatalogueIsLoaded)
{
    const QLocale previous;
    QLocale::setDefault(ApplicationLocale::forSystem(QLocale::c()));
    const auto menuTexts = [] {
        QLineEdit field(QStringLiteral("texte"));
        // The caller owns the menu that createStandardContextMenu returns, so it is freed here
        // once its texts are copied.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        return texts;
    };
    // English must be seen first; otherwise the French found later would prove nothing about
    // translateQt.
    ASSERT_TRUE(menuTexts().contains(QStringLiteral("Copy"))) << menuTexts().join(u',').toStdString();

    EXPECT_TRUE(ApplicationLocale::translateQt());
    const QStringList french = menuTexts();
    for (const char* text : { "Annuler", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner" })
        EXPECT_TRUE(french.contains(QString::fromUtf8(text))) << text << " in " << french.join(u',').toStdString();
    EXPECT_FALSE(french.contains(QStringLiteral("Copy")));

    // The file dialogs' "Type" column, which Qt's catalogue leaves in English for a folder.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Factures")));
    QFileSystemModel files;
    files.setRootPath(folder.path());
    const QModelIndex invoices = files.index(folder.filePath(QStringLiteral("Factures")), 2);
    // QFileSystemModel gathers its entries in the background, so the cell stays empty until the
    // event loop has run for a while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !files.data(invoices).toString().isEmpty(); }));
    EXPECT_EQ(files.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(files.data(invoices).toString(), QStringLiteral("Dossier"));

    // Removed so that later tests in the same process find Qt's texts untranslated, as this one
    // did.
    for (QTranslator* catalogue : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(catalogue);
    QLocale::setDefault(previous);
}
