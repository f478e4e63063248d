// Journeys through the main window's menu bar as the program builds it: one bar from one model,
// and Ctrl+Delete kept by the text being typed.
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace
{
QStringList titles(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            texts.append(action->text());
    return texts;
}

class MenuJourneys : public JourneyFixture
{
};

TEST_F(MenuJourneys, EachMenuShowsOnceWithTheWindowCommandsInTheirPlace)
{
    launch();
    // A second window gets its own bar, the same as the first.
    shell().openMainWindow();
    ASSERT_EQ(shell().mainWindows().size(), 2);
    for (MainWindow* main : shell().mainWindows()) {
        QMenuBar* bar = main->menuBar();
        EXPECT_EQ(titles(bar->actions()),
            QStringList({ "Fichier", "Édition", "Présentation", "Données", "Fenêtre", "Aide" }));
        const auto menu = [bar](int index) { return bar->actions().at(index)->menu()->actions(); };
        const QStringList file = titles(menu(0));
        ASSERT_GE(file.size(), 2);
        EXPECT_EQ(file.mid(file.size() - 2), QStringList({ "Fermer la fenêtre", "Quitter" }));
        EXPECT_EQ(titles(menu(1)).constLast(), QString::fromUtf8("Réglages…"));
        EXPECT_EQ(titles(menu(4)), QStringList { "Ouvrir la fenêtre principale" });
        EXPECT_EQ(titles(menu(5)), QStringList({ "Aide Vestaloom", "À propos de Vestaloom" }));
        EXPECT_EQ(menuAction(main, QStringLiteral("Quitter"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        EXPECT_EQ(menuAction(main, QStringLiteral("Quitter"))->menuRole(), QAction::QuitRole);
    }

    // The window command runs on the program's windows: a main window brought forward, none made.
    menuAction(mainWindow(), QStringLiteral("Ouvrir la fenêtre principale"))->trigger();
    EXPECT_EQ(shell().mainWindows().size(), 2);
    menuAction(mainWindow(), QStringLiteral("À propos de Vestaloom"))->trigger();
    EXPECT_TRUE(waitFor([] { return window(QStringLiteral("about")) != nullptr; }));
}

TEST_F(MenuJourneys, CtrlDeleteInTheSearchFieldEditsTheTextAndDeletesNoDevice)
{
    AppShell& app = launch();
    auto* item = app.services().context->create<WarrantyItem>();
    item->setTitle(QStringLiteral("Lave-linge"));
    app.services().context->save();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    auto* search = main->findChild<QLineEdit*>(MainWindowIds::itemListSearch);
    ASSERT_NE(search, nullptr);
    // The device selected: Ctrl+Delete is the command that deletes it.
    auto* root = qobject_cast<MainRootView*>(main->rootContent());
    ASSERT_TRUE(root && root->content());
    root->content()->model().state().setSelectedItem(item->id());
    QAction* remove = menuAction(main, QString::fromUtf8("Supprimer la fiche…"));
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(waitFor([remove] { return remove->isEnabled(); }));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    search->setFocus();
    search->setText(QStringLiteral("lave linge"));
    search->setCursorPosition(4);

    QTest::keyClick(search, Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(search->text(), QStringLiteral(" linge"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts().alertTitles().isEmpty());
    EXPECT_EQ(app.services().context->fetch<WarrantyItem>().size(), 1);

    // Out of the text, the same keys ask to delete the device.
    main->setFocus();
    search->clearFocus();
    QTest::keyClick(main, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([this] { return !prompts().alertTitles().isEmpty(); }));
}
} // namespace
