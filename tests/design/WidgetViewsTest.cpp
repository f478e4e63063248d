// The widget views: placeholder, small widget, list widget and its rows, their links and texts.
#include "DesignScreens.h"
#include "design/DSColor.h"
#include "design/DSSymbolView.h"
#include "design/widget/DSWidgetIdentifiers.h"
#include "design/widget/DSWidgetList.h"
#include "design/widget/DSWidgetParts.h"
#include "design/widget/DSWidgetPlaceholder.h"
#include "design/widget/DSWidgetSmall.h"
#include "design/widget/DSWidgetText.h"
#include "support/DesktopUrlRecorder.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace widgetIds = DSWidgetIdentifiers;

namespace
{
const QDateTime noon(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC);

WidgetSnapshot snapshotWith(int entries, int expiring = 4)
{
    WidgetSnapshot snapshot;
    snapshot.generatedAt = noon;
    snapshot.activeCount = 12;
    snapshot.expiringWithin30Days = expiring;
    snapshot.localeIdentifier = QStringLiteral("fr_FR");
    for (int i = 0; i < entries; ++i)
        snapshot.upcoming.append({ QUuid::createUuid(), QStringLiteral("Appareil %1").arg(i + 1),
            QStringLiteral("Marque %1").arg(i + 1), noon.addDays(i * 3), i == 0 });
    return snapshot;
}

template <typename View> std::unique_ptr<View> shown(std::unique_ptr<View> view, QSize size = { 340, 360 })
{
    view->resize(size);
    view->show();
    QApplication::processEvents();
    return view;
}

QString textOf(const QWidget& root, QLatin1String name)
{
    const auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

QList<QUuid> rowIds(const QWidget& root)
{
    QList<QUuid> ids;
    for (const DSWidgetRow* row : root.findChildren<DSWidgetRow*>())
        ids.append(row->id());
    return ids;
}

// The colour of the most opaque pixel of a symbol, i.e. its ink.
QColor inkOf(const DSSymbolView& symbol)
{
    const QImage image = symbol.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor c = image.pixelColor(x, y); c.alpha() > best.alpha())
                best = c;
    best.setAlpha(255);
    return best;
}
} // namespace

TEST(WidgetViews, TheGalleryTextsAreTheWidgetsNameAndDescription)
{
    EXPECT_EQ(DSWidgetText::displayName(), QStringLiteral("Expirent bientôt"));
    EXPECT_EQ(DSWidgetText::summary(), QStringLiteral("Les garanties qui arrivent à échéance, sans ouvrir l’app."));
}

TEST(WidgetViews, WithoutSnapshotEveryFamilyShowsThePlaceholderWhichOpensTheExpiringList)
{
    DesktopUrlRecorder links(QStringLiteral("vestaloom"));
    const std::vector<std::function<QWidget*()>> views {
        [] { return new DSWidgetSmall(std::nullopt); },
        [] { return new DSWidgetList(std::nullopt, 3); },
        [] { return new DSWidgetList(std::nullopt, 5); },
    };
    for (const auto& make : views) {
        auto view = shown(std::unique_ptr<QWidget>(make()));
        auto* placeholder = view->findChild<DSWidgetPlaceholder*>(widgetIds::placeholder);
        ASSERT_NE(placeholder, nullptr) << view->objectName().toStdString();
        EXPECT_EQ(
            textOf(*placeholder, widgetIds::caption), QStringLiteral("Ouvrez Vestaloom pour afficher vos échéances."));
        EXPECT_EQ(view->findChild<QLabel*>(widgetIds::count), nullptr);
        QTest::mouseClick(placeholder, Qt::LeftButton, {}, placeholder->rect().center());
    }
    EXPECT_EQ(links.opened, QList<QUrl>(3, QUrl(QStringLiteral("vestaloom://expiring"))));
}

TEST(WidgetViews, TheCountIsWrittenAsItIsEvenZero)
{
    for (const int count : { 0, 1234 }) {
        const WidgetSnapshot snapshot = snapshotWith(2, count);
        const QString expected = count == 0 ? QStringLiteral("0") : QStringLiteral("1\u202f234");
        auto small = shown(std::make_unique<DSWidgetSmall>(snapshot), { 170, 170 });
        EXPECT_EQ(textOf(*small, widgetIds::count), expected);
        EXPECT_EQ(textOf(*small, widgetIds::caption), QStringLiteral("Expirent sous 30 jours"));
        auto list = shown(std::make_unique<DSWidgetList>(snapshot, 3));
        EXPECT_EQ(textOf(*list, widgetIds::count), expected);
    }
}

TEST(WidgetViews, RowsFollowTheSnapshotOrderUpToTheLimitAndTheEmptyLineAnswersAnEmptyList)
{
    struct Case {
        const char* name;
        int entries;
        int limit;
        int rows;
        bool emptyLine;
    };
    const Case cases[] = {
        { "no deadline shows the empty line", 0, 3, 0, true },
        { "medium shows the first three of five", 5, 3, 3, false },
        { "large shows all five", 5, 5, 5, false },
        { "large shows the first five of seven", 7, 5, 5, false },
        { "a limit of zero shows the header alone", 3, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WidgetSnapshot snapshot = snapshotWith(c.entries);
        auto list = shown(std::make_unique<DSWidgetList>(snapshot, c.limit));
        QList<QUuid> expected;
        for (int i = 0; i < c.rows; ++i)
            expected.append(snapshot.upcoming[i].id);
        EXPECT_EQ(rowIds(*list), expected);
        EXPECT_EQ(list->findChild<QLabel*>(widgetIds::emptyLine) != nullptr, c.emptyLine);
        EXPECT_NE(list->findChild<QWidget*>(widgetIds::header), nullptr);
        if (c.emptyLine) {
            EXPECT_EQ(textOf(*list, widgetIds::emptyLine), QStringLiteral("Rien ne tombe dans les trente jours."));
        }
    }
}

TEST(WidgetViews, AnOverdueRowCarriesTheFilledExclamationInTheExpiredColour)
{
    const WidgetSnapshot snapshot = snapshotWith(2); // the first entry is overdue
    auto list = shown(std::make_unique<DSWidgetList>(snapshot, 3));
    const QList<DSWidgetRow*> rows = list->findChildren<DSWidgetRow*>();
    ASSERT_EQ(rows.size(), 2);
    const auto* overdue = rows[0]->findChild<DSSymbolView*>(widgetIds::rowSymbol);
    const auto* coming = rows[1]->findChild<DSSymbolView*>(widgetIds::rowSymbol);
    EXPECT_EQ(overdue->symbol(), QStringLiteral("exclamationmark.circle.fill"));
    EXPECT_EQ(coming->symbol(), QStringLiteral("circle"));
    EXPECT_EQ(inkOf(*overdue).name(), dsStatusExpired().name());
    EXPECT_EQ(inkOf(*coming).name(), dsInkTertiary().name());
}

TEST(WidgetViews, LongTextsAreCutToTheirLineLimits)
{
    WidgetSnapshot snapshot = snapshotWith(1);
    snapshot.upcoming[0].title = QStringLiteral("Réfrigérateur américain à deux portes avec distributeur de glaçons");
    snapshot.upcoming[0].detail = QStringLiteral("Électroménager de cuisine et de buanderie, garantie prolongée");
    auto list = shown(std::make_unique<DSWidgetList>(snapshot, 3), { 220, 170 });
    for (const QLatin1String name : { widgetIds::rowTitle, widgetIds::rowDetail }) {
        const auto* text = list->findChild<DSWidgetLineText*>(name);
        EXPECT_FALSE(text->text().contains(QLatin1Char('\n'))) << text->text().toStdString();
        EXPECT_TRUE(text->text().endsWith(QChar(0x2026))) << text->text().toStdString();
        EXPECT_EQ(text->accessibleName(), text->fullText());
    }

    // The small widget's caption wraps, on two lines at most.
    auto small = shown(std::make_unique<DSWidgetSmall>(snapshot), { 60, 170 });
    const QString caption = small->findChild<DSWidgetLineText*>(widgetIds::caption)->text();
    EXPECT_LE(caption.count(QLatin1Char('\n')), 1) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QLatin1Char('\n'))) << caption.toStdString();
}

TEST(WidgetViews, RowDatesFollowTheSnapshotsLocaleElseTheUsersLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    WidgetSnapshot snapshot = snapshotWith(1);
    snapshot.upcoming[0].date = QDateTime(QDate(2026, 10, 3), QTime(12, 0), Qt::UTC);
    const QTimeZone utc(QByteArrayLiteral("UTC"));
    EXPECT_EQ(dsWidgetDayMonth(snapshot.upcoming[0].date, QLocale(QLocale::German, QLocale::Germany), utc),
        QStringLiteral("3. Okt."));

    snapshot.localeIdentifier = QStringLiteral("de_DE");
    auto german = shown(std::make_unique<DSWidgetList>(snapshot, 3));
    EXPECT_EQ(textOf(*german, widgetIds::rowDate), QStringLiteral("3. Okt."));
    snapshot.localeIdentifier.reset();
    auto french = shown(std::make_unique<DSWidgetList>(snapshot, 3));
    EXPECT_EQ(textOf(*french, widgetIds::rowDate), QStringLiteral("3 oct."));
    QLocale::setDefault(saved);
}

TEST(WidgetViews, ARowOpensItsItemAndTheListAroundItOpensTheExpiringList)
{
    DesktopUrlRecorder links(QStringLiteral("vestaloom"));
    const WidgetSnapshot snapshot = snapshotWith(3);
    auto list = shown(std::make_unique<DSWidgetList>(snapshot, 3));
    DSWidgetRow* second = list->findChildren<DSWidgetRow*>().at(1);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 2, second->height() / 2));
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, QPoint(list->width() / 2, list->height() - 4));
    // A press on a row released outside it is no click.
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(-20, -20));
    const QUuid id = snapshot.upcoming[1].id;
    EXPECT_EQ(links.opened,
        (QList<QUrl> { QUrl(QStringLiteral("vestaloom://item/") + id.toString(QUuid::WithoutBraces).toUpper()),
            QUrl(QStringLiteral("vestaloom://expiring")) }));

    DesignScreens::grab(QStringLiteral("widget-list"), { 332, 138 }, [&] { return new DSWidgetList(snapshot, 3); });
    DesignScreens::grab(QStringLiteral("widget-small"), { 138, 138 }, [&] { return new DSWidgetSmall(snapshot); });
}
