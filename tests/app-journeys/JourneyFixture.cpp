/*
 * Runs the program inside the test process while keeping it away from the user's own files. The
 * constructor redirects the environment to a temporary folder and installs the defaults, launch()
 * starts the shell over them, and the destructor undoes this in reverse. The lookups start from
 * the shell's first main window or from Qt's top-level widgets and give null when nothing fits, so
 * a journey can poll them with waitFor(). Input goes through QTest, which sends real mouse and key
 * events to the widgets.
 */
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "backup/BackupDestinationStore.h"
#include "defaults/UserDefaults.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/MainRootView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace
{
// Milliseconds a journey waits for what the program shows: CI runs every suite at once.
constexpr int patience = 20000;

// Each variable with the path put after the temporary home: XDG_CONFIG_HOME becomes the home
// followed by "/.config".
const char* const homeVariables[][2] = {
    { "HOME", "" },
    { "XDG_CONFIG_HOME", "/.config" },
    { "XDG_DATA_HOME", "/.local/share" },
    { "XDG_CACHE_HOME", "/.cache" },
    { "XDG_STATE_HOME", "/.local/state" },
    { "XDG_RUNTIME_DIR", "/run" },
    { "TMPDIR", "/tmp" },
};

// Depth first, and the first match wins. The text must be equal in full, including any "&" that
// marks a mnemonic.
QAction* findIn(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
        if (QMenu* menu = action->menu())
            if (QAction* found = findIn(menu->actions(), text))
                return found;
    }
    return nullptr;
}
} // namespace

JourneyFixture::JourneyFixture()
{
    for (const auto& [name, below] : homeVariables) {
        const QString path = m_home.path() + QLatin1String(below);
        QDir().mkpath(path);
        // Access for the owner alone, which Qt expects of the folder named by XDG_RUNTIME_DIR.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Read before it is overwritten. An unset variable is kept as nullopt, apart from one set
        // to an empty value, so that the destructor can unset it again.
        m_environment.append({ name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
        qputenv(name, QFile::encodeName(path));
    }
    // The defaults of a standard launch, but in this home: QSettings keeps the folder of the
    // first home it saw for the whole process.
    m_defaults
        = std::make_unique<UserDefaults>(m_home.filePath(QStringLiteral(".config/Vestaloom/Vestaloom.defaults")));
    // Only lent: the fixture keeps ownership, so the destructor takes the pointer back before it
    // destroys the object.
    UserDefaults::setStandard(m_defaults.get());
    m_defaults->set(QStringLiteral("tourCompleted"), true);
    m_defaults->set(BackupDestinationStore::kindKey, QStringLiteral("appPrivate"));
}

JourneyFixture::~JourneyFixture()
{
    // Null when the test never launched. Otherwise pending work ends first, while the shell, the
    // defaults and the home still exist.
    if (m_shell) {
        m_shell->finishPendingWork();
        m_shell.reset();
    }
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UserDefaults::setStandard(nullptr);
    m_defaults.reset();
    // The folder itself outlasts this loop: m_home is declared first among the members and so is
    // destroyed last.
    for (const auto& [name, value] : m_environment)
        value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
}

AppShell& JourneyFixture::launch(const QStringList& arguments, InstanceChannel* channel)
{
    Application::prepare();
    auto prompts = std::make_unique<ScriptedPrompts>();
    // Kept as a plain pointer because start() takes ownership on the next line. Before launch() it
    // is null, and prompts() must not be called.
    m_prompts = prompts.get();
    m_shell = Application::start(QStringList { QStringLiteral("vestaloom") } + arguments, channel, std::move(prompts));
    m_shell->setQuitAction([this] { ++m_quits; });
    return *m_shell;
}

MainWindow* JourneyFixture::mainWindow() const
{
    const QList<MainWindow*> windows = m_shell ? m_shell->mainWindows() : QList<MainWindow*>();
    return windows.isEmpty() ? nullptr : windows.first();
}

QWidget* JourneyFixture::window(const QString& objectName)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == objectName && top->isVisible())
            return top;
    return nullptr;
}

QAction* JourneyFixture::menuAction(QWidget* window, const QString& text)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    return main ? findIn(main->menuBar()->actions(), text) : nullptr;
}

bool JourneyFixture::waitFor(const std::function<bool()>& condition)
{
    // Qt's events are processed between two checks, so the program goes on working during the
    // wait.
    return QTest::qWaitFor(condition, patience);
}

ContentView* JourneyFixture::page() const
{
    MainWindow* window = mainWindow();
    // Null too when the window's content is something other than a MainRootView.
    auto* root = window ? qobject_cast<MainRootView*>(window->rootContent()) : nullptr;
    return root ? root->content() : nullptr;
}

void JourneyFixture::click(QAbstractItemView* view, const QModelIndex& index)
{
    ASSERT_TRUE(index.isValid());
    // A row out of sight has its rectangle outside the viewport, and the click would miss it.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

QModelIndex JourneyFixture::rowTitled(const QAbstractItemView* view, const QString& text)
{
    QModelIndex row;
    waitFor([&] {
        // Asked for at each poll, since the view may have no model yet or be given another one.
        QAbstractItemModel* model = view->model();
        const QModelIndexList found
            = model ? model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly) : QModelIndexList();
        row = found.isEmpty() ? QModelIndex() : found.first();
        return row.isValid();
    });
    return row;
}

bool JourneyFixture::press(QWidget* window, const QKeySequence& shortcut)
{
    window->raise();
    window->activateWindow();
    // Keys sent before the window is active might not trigger its shortcuts.
    if (!QTest::qWaitForWindowActive(window, patience))
        return false;
    QTest::keySequence(window, shortcut);
    return true;
}
