// The item editor at 100,000 items with 5,000 vendors and brands: opening, saving (alone and in a shown
// main window), the follow-up, a receipt.
#include "support/BenchAppServices.h"
#include "support/BenchScreenWatch.h"
#include "support/BenchStoreGenerator.h"

#include "analytics/ItemFacts.h"
#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "base/VestaloomClock.h"
#include "detail/DetailIdentifiers.h"
#include "editor/ItemEditorView.h"
#include "editor/ItemFormViewModel.h"
#include "editor/ItemSaveFollowUp.h"
#include "editor/WarrantyItemRepository.h"
#include "integrations/ReceiptScannerManager.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/LaunchTasks.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "plans/WidgetSnapshot.h"
#include "shell/AppStore.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/PromptService.h"
#include "store/VestaloomDataStore.h"
#include "store/WarrantyCatalogRepository.h"
#include "text/TextKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <functional>

namespace
{
constexpr int referenceRows = 5000;

QString store(int items)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("vestaloom-bench"));
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(QStringLiteral("editor-%1").arg(items));
    if (QFileInfo::exists(VestaloomDataStore::storeURL(base, false)))
        return base;
    auto container = VestaloomDataStore::makeContainer(false, base);
    ModelContext& context = *container->mainContext();
    BenchStoreGenerator::Options options;
    options.items = items;
    BenchStoreGenerator::populate(context, options);
    const int brands = context.fetchCount<Brand>();
    for (int i = brands; i < referenceRows; ++i)
        context.create<Brand>()->setName(QStringLiteral("Marque %1").arg(i));
    const int vendors = context.fetchCount<Vendor>();
    for (int i = vendors; i < referenceRows; ++i)
        context.create<Vendor>()->setCompanyName(QStringLiteral("Enseigne %1").arg(i));
    context.save();
    return base;
}

// A title no save has given before: the benchmarks save into their cached store, where the titles
// of earlier runs and repetitions remain, and a save that changes nothing repaints nothing.
QString freshTitle()
{
    static const QString run = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    static int saves = 0;
    return QStringLiteral("Renommé %1 %2").arg(run).arg(++saves);
}

// What the editor holds when it opens: each picker's records in name order.
template <class T> QList<T*> byName(ModelContext& context, QString (T::*name)() const)
{
    FetchDescriptor<T> descriptor;
    descriptor.sortBy.push_back(
        [name](const T& a, const T& b) { return TextKit::localizedStandardCompare((a.*name)(), (b.*name)()); });
    return context.fetch(descriptor);
}

struct Editor {
    explicit Editor(int items)
        : container(VestaloomDataStore::makeContainer(false, store(items)))
        , context(*container->mainContext())
        , catalog(context)
        , repository(std::make_shared<SwiftDataWarrantyItemRepository>(
              context, catalog, [](ModelContext& c, const std::exception&) { c.rollback(); }))
        , items(context.fetch<WarrantyItem>())
    {
    }
    std::unique_ptr<ItemFormViewModel> open(WarrantyItem* item)
    {
        auto form = std::make_unique<ItemFormViewModel>(&VestaloomClock::now, 24);
        form->setRepository(repository);
        form->load(item, byName(context, &EquipmentCategory::name), byName(context, &Brand::name),
            byName(context, &Vendor::companyName), context.fetch<Buyer>(), QString());
        return form;
    }
    std::unique_ptr<ModelContainer> container;
    ModelContext& context;
    SwiftDataWarrantyCatalogRepository catalog;
    std::shared_ptr<SwiftDataWarrantyItemRepository> repository;
    QList<WarrantyItem*> items;
};

void OpenEditorOnAnItem(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        auto form = editor.open(editor.items[(n++ * 7919) % editor.items.size()]);
        benchmark::DoNotOptimize(form->currentFingerprint());
    }
}

// The editor view itself: its records fetched, the form loaded, every section built, laid out and painted.
void OpenEditorViewOnAnItem(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    BenchAppServices app(*editor.container);
    AppServices& services = app.services;
    int n = 0;
    for (auto _ : state) {
        ItemEditorView view(services, editor.items[(n++ * 7919) % editor.items.size()]->id(), [] {});
        view.resize(640, 760);
        view.show();
        benchmark::DoNotOptimize(view.grab());
    }
}

// Sinks that keep nothing: the figures are those of the follow-up itself.
ItemSaveFollowUp::Sinks discardingSinks()
{
    ItemSaveFollowUp::Sinks sinks;
    sinks.reschedule
        = [](const QList<WarrantyNotificationPlan>& plans, const Calendar&) { benchmark::DoNotOptimize(plans.size()); };
    sinks.writeSnapshot = [](const WidgetSnapshot& snapshot) { benchmark::DoNotOptimize(snapshot.activeCount); };
    return sinks;
}

// The window's share of a save: the input, the repository, the store's commit, the kept facts
// brought up to date, then the follow-up's gathering and hand-over (after a first save). Second
// argument 0: the title changed; 1: a warranty's end moved, so that the warranties are written.
void SaveOneItemWindowSide(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    const QList<ItemTag*> tags = editor.context.fetch<ItemTag>();
    const Calendar calendar = Calendar::current();
    ItemSaveFollowUp followUp(editor.context);
    followUp.setSinks(discardingSinks());
    followUp.run(VestaloomClock::now(), calendar).waitForFinished();
    int n = 0;
    qint64 saving = 0;
    qint64 following = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WarrantyItem* item = editor.items[(n * 7919) % editor.items.size()];
        auto form = editor.open(item);
        if (state.range(1) == 0) {
            form->setTitle(freshTitle());
        } else {
            QList<WarrantyDraft> drafts = form->warrantyDrafts();
            drafts.first().endDate = drafts.first().endDate.addDays(1 + n % 30);
            form->setWarrantyDrafts(drafts);
        }
        ++n;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!form->save(item, tags))
            state.SkipWithError("save failed");
        saving += clock.nsecsElapsed();
        QFuture<void> worker = followUp.run(VestaloomClock::now(), calendar);
        following += clock.nsecsElapsed();
        state.PauseTiming();
        worker.waitForFinished();
        state.ResumeTiming();
    }
    // Milliseconds per save: the save itself (facts included), and with the follow-up's share.
    state.counters["save_ms"] = benchmark::Counter(double(saving) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["with_follow_up_ms"]
        = benchmark::Counter(double(following) / 1e6, benchmark::Counter::kAvgIterations);
}

// Once per process, on the first save: the window's share of the first follow-up, the main
// window's kept facts already made (the worker reads every item itself).
void FollowUpFirstGathering(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    LiveItemIndex::of(&editor.context, Calendar::current());
    for (auto _ : state) {
        state.PauseTiming();
        auto followUp = std::make_unique<ItemSaveFollowUp>(editor.context);
        followUp->setSinks(discardingSinks());
        state.ResumeTiming();
        QFuture<void> worker = followUp->run(VestaloomClock::now(), Calendar::current());
        state.PauseTiming();
        worker.waitForFinished();
        followUp.reset();
        state.ResumeTiming();
    }
}

// A save's follow-up after the first: the window's share, then the worker's (the changed items put
// in with the reminders it keeps, the plans of every item made and ordered, the snapshot). CPU:
// every thread of the process.
void FollowUpOnTheWorker(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    ItemSaveFollowUp followUp(editor.context);
    followUp.setSinks(discardingSinks());
    followUp.run(VestaloomClock::now(), Calendar::current()).waitForFinished();
    for (auto _ : state)
        followUp.run(VestaloomClock::now(), Calendar::current()).waitForFinished();
}

qint64 threadCpuNs()
{
    timespec at {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
    return qint64(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
}

// A save as the user meets it: the main window the application builds, shown with its item list,
// sidebar counts and the page of the item edited; "Modifier" clicked, a word typed at the end of
// the title in the editor shown in place of the page, then Return. The time (manual) runs until
// both the list and the page have repainted, the new title drawn: the list's row, the page shown
// again in place of the editor. A title leaves the sidebar counts as they were, so they are not
// awaited. The follow-up runs as the application's: the widget snapshot gathered and the park's
// currency remembered on the window's thread (the writes are dropped). list_ms and page_ms: when
// each first painted after the save; window_cpu_ms, the window thread's CPU time from Return until
// the follow-up's last share on it is done. rss_before_MB: resident memory before the first save,
// once the launched window has settled (it holds still for two seconds);
// rss_page_shown_MB once the page of the item is shown; rss_saved_window_MB once the window has
// settled after the save; rss_after_first_save_MB: once that save's follow-up has ended and the
// resident memory has settled again, as the real window's figure 12 s after the first save.
// The main window the application builds at launch, shown, as the user finds it once the launch
// is over: the list painted, the launch pass and the search texts' folding behind.
struct ShownMainWindow {
    explicit ShownMainWindow(int items)
        : defaults(folder.filePath(QStringLiteral("defaults.ini")))
    {
        defaults.set(QStringLiteral("tourCompleted"), true);
        AppStore::Opening opening;
        opening.container = VestaloomDataStore::makeContainer(false, store(items));
        // "-ui-testing" leaves out the backups and the review prompt, which play no part here.
        shell = std::make_unique<AppShell>(
            LaunchOptions::fromArguments({ QStringLiteral("vestaloom"), LaunchOptions::uiTestingArgument }),
            std::move(opening), defaults, std::make_unique<DialogPromptService>());
        shell->finishLaunching();
        window = shell->mainWindows().value(0);
        if (!window)
            return;
        window->resize(1400, 900);
        window->show();
        content = window->findChild<ContentView*>();
        bool launchPassed = false;
        QObject::connect(content->tasks(), &LaunchTasks::launchPassFinished, content, [&] { launchPassed = true; });
        list = content->findChild<QListView*>(MainWindowIds::itemList);
        while (!list || list->model()->rowCount() == 0 || paints.paints == 0 || !launchPassed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        LiveItemIndex::of(services().context, services().calendar).searchTextsFolded().waitForFinished();
        page = content->findChild<QWidget*>(MainWindowIds::detailColumn);
        BenchScreenWatch::runUntilSettled(paints);
    }
    ~ShownMainWindow()
    {
        if (shell)
            shell->finishPendingWork();
    }

    // Why the window cannot be measured, if it cannot.
    const char* fault() const
    {
        if (!window || !content || !list)
            return "no main window";
        if (!window->windowHandle() || !window->windowHandle()->isExposed() || !page)
            return "the window is not exposed, or has no page column";
        return nullptr;
    }
    AppServices& services() { return shell->services(); }

    QTemporaryDir folder;
    UserDefaults defaults;
    std::unique_ptr<AppShell> shell;
    BenchScreenWatch::PaintCount paints;
    MainWindow* window = nullptr;
    ContentView* content = nullptr;
    QListView* list = nullptr;
    QWidget* page = nullptr;
};

// A click of the left button at `at`, as the window system delivers it: pressed, then released.
void click(QWidget* widget, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QCoreApplication::postEvent(widget,
        new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget,
        new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void click(QWidget* button)
{
    click(button, button->rect().center());
}

// A key pressed and released on the widget with the focus, as the window system delivers it.
void press(QWidget* focused, Qt::Key key, const QString& text = QString())
{
    QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// The visible button of that name on the page, if any.
QWidget* shownButton(QWidget* page, const char* name)
{
    for (auto* button : page->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (button->isVisible())
            return button;
    return nullptr;
}

void SaveInShownWindow(benchmark::State& state)
{
    ShownMainWindow shown(int(state.range(0)));
    if (const char* fault = shown.fault()) {
        state.SkipWithError(fault);
        return;
    }
    AppServices& services = shown.services();
    BenchScreenWatch::PaintCount& paints = shown.paints;
    ContentView* content = shown.content;
    QListView* list = shown.list;
    auto* page = shown.page;
    // The page column rather than the page: moving from item to item may build its page anew.
    BenchScreenWatch::PaintWatch repaint({ list->viewport(), page });

    ModelContext& context = *services.context;
    // One of the rows the list shows, as the user picks it.
    const auto shownItem = [&](int n) {
        const QModelIndex row = list->model()->index(n % std::min(10, list->model()->rowCount()), 0);
        return row.data(ItemListModel::IdRole).toUuid();
    };
    // The application's follow-up, its writes dropped; each save's follow-up ends on this thread
    // once the currencies are remembered.
    int followUps = 0;
    QEventLoop* waiting = nullptr;
    ItemSaveFollowUp::Sinks sinks = discardingSinks();
    sinks.rememberParkCurrency = [&, remember = ItemSaveFollowUp::sinks(services).rememberParkCurrency](
                                     const QString& park, qsizetype counted) {
        remember(park, counted);
        ++followUps;
        if (waiting)
            waiting->quit();
    };
    ItemSaveFollowUp::of(context)->setSinks(sinks);
    const auto followUpDone = [&](int count) {
        if (followUps < count) {
            QEventLoop loop;
            waiting = &loop;
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            loop.exec();
            waiting = nullptr;
        }
        return followUps >= count;
    };
    // The page of the item shown, "Modifier" clicked and a word typed at the end of the title:
    // the editor's title field, with the focus, ready for Return.
    const auto editTitle = [&](const QUuid& id) -> QWidget* {
        content->model().state().setSelectedItem(id);
        BenchScreenWatch::runUntilSettled(paints);
        QWidget* edit = shownButton(page, DetailIds::edit);
        if (!edit)
            return nullptr;
        click(edit);
        BenchScreenWatch::runUntilSettled(paints);
        auto* title = page->findChild<QLineEdit*>(QString::fromLatin1(ItemEditorIdentifiers::title));
        if (!title || !title->isVisible())
            return nullptr;
        title->setFocus();
        press(title, Qt::Key_End);
        const QString word = QLatin1Char(' ') + freshTitle();
        for (const QChar c : word)
            press(title, Qt::Key_unknown, QString(c));
        BenchScreenWatch::runUntilSettled(paints);
        return title->text().endsWith(word) ? title : nullptr;
    };
    // The resident memory as the real window's figures take it: once what the window left to do
    // in the background (after the launch: the first visits' pages, the first save's reading
    // ahead, the desktop passes; after a save: its follow-up and passes) is over, and the figure
    // holds still for two seconds.
    const auto settledRssMB = [&] {
        BenchScreenWatch::runUntilSettled(paints);
        QElapsedTimer settling;
        settling.start();
        double last = BenchScreenWatch::statusMB("VmRSS");
        for (int still = 0; still < 4 && settling.elapsed() < 30000;) {
            QEventLoop pause;
            QTimer::singleShot(500, &pause, &QEventLoop::quit);
            pause.exec();
            const double now = BenchScreenWatch::statusMB("VmRSS");
            still = std::abs(now - last) < 1.0 ? still + 1 : 0;
            last = now;
        }
        return last;
    };
    state.counters["rss_before_MB"] = settledRssMB();
    // The first save, untimed: what it leaves in memory once all is done.
    {
        content->model().state().setSelectedItem(shownItem(0));
        BenchScreenWatch::runUntilSettled(paints);
        state.counters["rss_page_shown_MB"] = BenchScreenWatch::statusMB("VmRSS");
        QWidget* title = editTitle(shownItem(0));
        if (!title) {
            state.SkipWithError("no editor with its title field");
            return;
        }
        press(title, Qt::Key_Return);
        BenchScreenWatch::runUntilSettled(paints);
        state.counters["rss_saved_window_MB"] = BenchScreenWatch::statusMB("VmRSS");
        if (!followUpDone(1)) {
            state.SkipWithError("the first follow-up did not end");
            return;
        }
        state.counters["rss_after_first_save_MB"] = settledRssMB();
    }
    int n = 1;
    qint64 cpu = 0;
    double listMs = 0;
    double pageMs = 0;
    for (auto _ : state) {
        QWidget* title = editTitle(shownItem(n++));
        if (!title) {
            state.SkipWithError("no editor with its title field");
            break;
        }
        const qint64 cpuFrom = threadCpuNs();
        repaint.start();
        QElapsedTimer clock;
        clock.start();
        press(title, Qt::Key_Return);
        const bool repainted = BenchScreenWatch::runUntilRepainted(repaint);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!repainted) {
            state.SkipWithError(repaint.firstPaintMs(0) < 0 ? "the list did not repaint after the save"
                                                            : "the page did not repaint after the save");
            break;
        }
        if (!followUpDone(n)) {
            state.SkipWithError("the follow-up did not end");
            break;
        }
        cpu += threadCpuNs() - cpuFrom;
        listMs += repaint.firstPaintMs(0);
        pageMs += repaint.firstPaintMs(1);
    }
    state.counters["window_cpu_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["list_ms"] = benchmark::Counter(listMs, benchmark::Counter::kAvgIterations);
    state.counters["page_ms"] = benchmark::Counter(pageMs, benchmark::Counter::kAvgIterations);
}

// When the window last painted, in milliseconds from start(), and how often.
class LastPaint : public QObject
{
public:
    LastPaint() { QCoreApplication::instance()->installEventFilter(this); }
    ~LastPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    void start()
    {
        lastMs = -1;
        m_clock.start();
    }
    double lastMs = -1;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType())
            lastMs = double(m_clock.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QElapsedTimer m_clock;
};

// Times a click to the last screen change it causes (the window's paints settled), the window's
// thread CPU over that span in window_cpu_ms. `act` clicks; `undo` puts the window back, untimed.
void timeClickToLastPaint(benchmark::State& state, ShownMainWindow& shown, const std::function<bool(int)>& act,
    const std::function<void()>& undo)
{
    LastPaint last;
    qint64 cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const qint64 cpuFrom = threadCpuNs();
        last.start();
        if (!act(n++)) {
            state.SkipWithError("nothing to click");
            return;
        }
        BenchScreenWatch::runUntilSettled(shown.paints);
        if (last.lastMs < 0) {
            state.SkipWithError("nothing painted after the click");
            return;
        }
        state.SetIterationTime(last.lastMs / 1e3);
        cpu += threadCpuNs() - cpuFrom;
        undo();
        BenchScreenWatch::runUntilSettled(shown.paints);
    }
    // The settling's quiet span is spent waiting, not computing: the CPU figure is the work.
    state.counters["window_cpu_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
}

// A row of the item list clicked in the shown main window: the item's page built and painted
// (a different item each time, among the rows shown).
void OpenPageInShownWindow(benchmark::State& state)
{
    ShownMainWindow shown(int(state.range(0)));
    if (const char* fault = shown.fault()) {
        state.SkipWithError(fault);
        return;
    }
    QListView* list = shown.list;
    const int rows = std::min(12, list->model()->rowCount());
    timeClickToLastPaint(
        state, shown,
        [&](int n) {
            const QRect row = list->visualRect(list->model()->index(1 + n % (rows - 1), 0));
            if (!row.isValid())
                return false;
            click(list->viewport(), row.center());
            return true;
        },
        [&] {
            // Back on the first row, so that each click opens another item's page.
            click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
        });
}

// "Modifier" clicked on an item's page in the shown main window: the editor built in place of the
// page and painted; "Annuler" closes it again, untimed.
void OpenEditorInShownWindow(benchmark::State& state)
{
    ShownMainWindow shown(int(state.range(0)));
    if (const char* fault = shown.fault()) {
        state.SkipWithError(fault);
        return;
    }
    QListView* list = shown.list;
    click(list->viewport(), list->visualRect(list->model()->index(1, 0)).center());
    BenchScreenWatch::runUntilSettled(shown.paints);
    timeClickToLastPaint(
        state, shown,
        [&](int) {
            QWidget* edit = shownButton(shown.page, DetailIds::edit);
            if (!edit)
                return false;
            click(edit);
            return true;
        },
        [&] {
            if (QWidget* cancel = shownButton(shown.page, ItemEditorIdentifiers::cancel))
                click(cancel);
        });
}

// What the core's rules cost over the items of the main context, each apart.
void FollowUpPlans(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    const Calendar calendar = Calendar::current();
    for (auto _ : state) {
        const auto plans = WarrantyNotificationPlanner::plans(editor.items, VestaloomClock::now(), calendar);
        state.counters["plans"] = double(plans.size());
    }
}

// The snapshot from the kept facts, made on the window's thread at each follow-up.
void FollowUpSnapshot(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    ItemFactsIndex facts(&editor.context, Calendar::current());
    facts.rebuild();
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetSnapshot::make(facts, VestaloomClock::now(), 5).activeCount);
}

// An A4 receipt photographed at 300 dpi.
QByteArray receiptAt300Dpi()
{
    QImage image(2480, 3508, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    painter.setFont(font);
    const QStringList lines { QStringLiteral("BOULANGER PARIS NORD"), QStringLiteral("12 avenue de la République"),
        QStringLiteral("Date : 12/03/2025   Caisse 4"), QStringLiteral("Ordinateur portable 15 pouces   999,00"),
        QStringLiteral("Extension de garantie 2 ans   149,00"), QString::fromUtf8("N° de série : XK12345B"),
        QStringLiteral("Sous-total   1 148,00"), QStringLiteral("TVA 20 %   191,33"),
        QStringLiteral("TOTAL TTC   1 148,00 EUR"), QStringLiteral("Merci de votre visite") };
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(200, 300 + 80 * i, lines.at(i));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void RecognizeOnePageReceipt(benchmark::State& state)
{
    const QByteArray receipt = receiptAt300Dpi();
    ReceiptScannerManager scanner;
    scanner.recognize(receipt, QStringLiteral("png"), {}).waitForFinished(); // the engine starts once
    for (auto _ : state) {
        const ReceiptRecognition result = scanner.recognize(receipt, QStringLiteral("png"), {}).result();
        if (!result.suggestions.serialNumber)
            state.SkipWithError("serial number not read");
    }
}
} // namespace

BENCHMARK(OpenEditorOnAnItem)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenEditorViewOnAnItem)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SaveOneItemWindowSide)
    ->ArgNames({ "items", "warranty" })
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(OpenPageInShownWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(OpenEditorInShownWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(SaveInShownWindow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(FollowUpFirstGathering)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FollowUpOnTheWorker)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(FollowUpPlans)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FollowUpSnapshot)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecognizeOnePageReceipt)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
