// The storage notice, the global search panel, the back bar, the legend and the verdict card.
#include "DesignScreens.h"
#include "design/DSColor.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSearchResults.h"
#include "design/DSSmallPanels.h"
#include "design/DSStorageNotice.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ids = DSPanelIdentifiers;

namespace
{
GlobalSearchHit hit(GlobalSearchKind kind, const QString& title, std::optional<QString> subtitle = std::nullopt)
{
    return { kind, QUuid::createUuid(), title, std::move(subtitle) };
}

GlobalSearchResults sampleResults()
{
    GlobalSearchResults results;
    results.query = QStringLiteral("bo");
    results.groups = {
        { GlobalSearchKind::item,
            { hit(GlobalSearchKind::item, QStringLiteral("Lave-linge Bosch"), QStringLiteral("Bosch · WAN28")),
                hit(GlobalSearchKind::item, QStringLiteral("Bouilloire"), QString()),
                hit(GlobalSearchKind::item, QStringLiteral("Box internet")) },
            12 },
        { GlobalSearchKind::brand, { hit(GlobalSearchKind::brand, QStringLiteral("Bosch")) }, 1 },
    };
    return results;
}

QStringList texts(const QWidget& root, QLatin1String name)
{
    QStringList out;
    for (const QLabel* label : root.findChildren<QLabel*>(name))
        out << label->text();
    return out;
}
} // namespace

TEST(StorageNotice, InformsWithoutActionAndRunsItsActionOncePerClick)
{
    DSStorageFallbackNotice quiet;
    quiet.resize(600, 80);
    EXPECT_EQ(quiet.objectName(), QString(ids::storageFallbackNotice));
    EXPECT_FALSE(quiet.hasAction());
    EXPECT_EQ(quiet.focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(&quiet, Qt::LeftButton); // nothing to run, nothing breaks
    EXPECT_EQ(quiet.accessibleName(), QStringLiteral("La synchronisation n’a pas pu démarrer"));

    int runs = 0;
    DSStorageFallbackNotice clickable([&] { ++runs; });
    clickable.resize(600, 80);
    QTest::mouseClick(&clickable, Qt::LeftButton, {}, QPoint(580, 60));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(clickable.findChildren<QAbstractButton*>().isEmpty()) << "no button chrome";
}

TEST(StorageNotice, SpansTheWidthAndWrapsTheLongText)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* notice = new DSStorageFallbackNotice({}, &host);
    layout->addWidget(notice);
    layout->addStretch(1);
    host.resize(320, 300);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(notice->width(), 320);
    EXPECT_GT(notice->height(), 80) << "the detail wraps onto several lines";
    DesignScreens::grab(QStringLiteral("storage-notice"), { 720, 90 }, [] { return new DSStorageFallbackNotice; });
}

TEST(SearchResults, GroupsInOrderWithTheirExtraLine)
{
    QList<GlobalSearchHit> chosen;
    DSSearchResultsList list(sampleResults(), [&](const GlobalSearchHit& h) { chosen << h; });
    EXPECT_EQ(
        texts(list, ids::searchSection), (QStringList { QStringLiteral("Équipements"), QStringLiteral("Marques") }));
    // 3 hits out of 12: 9 more; the brand group holds its only match and has no line.
    EXPECT_EQ(texts(list, ids::searchMore), QStringList { QStringLiteral("et 9 autre(s)") });
    const QList<QAbstractButton*> rows = list.findChildren<QAbstractButton*>(ids::searchHit);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0)->accessibleName(), QStringLiteral("Lave-linge Bosch, Bosch · WAN28"));
    // A present but empty subtitle shows the title alone (beside the symbol).
    EXPECT_EQ(rows.at(0)->findChildren<QLabel*>().size(), 3);
    EXPECT_EQ(rows.at(1)->findChildren<QLabel*>().size(), 2);

    list.resize(500, 500);
    list.show();
    QTest::mouseClick(rows.at(3), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().title, QStringLiteral("Bosch"));
    EXPECT_EQ(chosen.first().kind, GlobalSearchKind::brand);
}

TEST(SearchResults, ExtraLineCases)
{
    GlobalSearchGroup group { GlobalSearchKind::tag, { hit(GlobalSearchKind::tag, QStringLiteral("Cuisine")) }, 1 };
    EXPECT_EQ(DSSearchResultsList::moreLine(group), QString());
    group.totalCount = 2;
    EXPECT_EQ(DSSearchResultsList::moreLine(group), QStringLiteral("et 1 autre(s)"));
    group.totalCount = 1235;
    EXPECT_EQ(DSSearchResultsList::moreLine(group), QStringLiteral("et 1\u202F234 autre(s)"));
}

TEST(SearchPlaceholder, BlankQueryNoHitAndResults)
{
    const DSSearchPlaceholder blank(QStringLiteral("   \n"), false);
    EXPECT_EQ(blank.title(), QStringLiteral("Rechercher"));
    EXPECT_EQ(blank.description(),
        QStringLiteral("Équipements, fabricants, marques, vendeurs, acheteurs, tags et contrats."));

    const DSSearchPlaceholder none(QStringLiteral(" bosch "), false);
    EXPECT_EQ(none.title(), QStringLiteral("Aucun résultat"));
    EXPECT_EQ(none.description(), QStringLiteral("Rien ne correspond à «  bosch  »."));

    const DSSearchPlaceholder found(QStringLiteral("bosch"), true);
    EXPECT_FALSE(found.showsContent());
}

TEST(SearchResults, Screens)
{
    DesignScreens::grab(QStringLiteral("search-results"), { 520, 420 },
        [] { return new DSSearchResultsList(sampleResults(), [](const GlobalSearchHit&) {}); });
    DesignScreens::grab(QStringLiteral("search-placeholder"), { 520, 320 },
        [] { return new DSSearchPlaceholder(QStringLiteral("aspirateur"), false); });
}

TEST(BackBar, CallsItsActionFromTheLeadingButton)
{
    int backs = 0;
    DSBackBar bar(QStringLiteral("Retour"), [&] { ++backs; });
    bar.resize(900, 40);
    bar.show();
    QApplication::processEvents();
    auto* button = bar.findChild<QToolButton*>(ids::detailBack);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Retour"));
    EXPECT_EQ(button->x(), 18);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

TEST(ChartLegend, ColumnRules)
{
    EXPECT_EQ(DSChartLegend::effectiveColumns(0, false), 1);
    EXPECT_EQ(DSChartLegend::effectiveColumns(1, false), 1);
    EXPECT_EQ(DSChartLegend::effectiveColumns(-3, false), 1);
    EXPECT_EQ(DSChartLegend::effectiveColumns(3, false), 3);
    EXPECT_EQ(DSChartLegend::effectiveColumns(3, true), 1);

    const QList<DSChartLegendEntry> entries { { QStringLiteral("Valide"), dsStatusValid() },
        { QStringLiteral("Expire bientôt"), dsStatusWarning() }, { QStringLiteral("Expirée"), dsStatusExpired() },
        { QStringLiteral("Renouvellement requis"), dsStatusRenewal() } };
    DSChartLegend legend(entries, 2);
    legend.setAccessibilityTextSize(false);
    legend.resize(400, 60);
    legend.show();
    QApplication::processEvents();
    const QList<QWidget*> cells = legend.findChildren<QWidget*>(ids::legendCell);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells.at(0)->y(), cells.at(1)->y()) << "filled row by row";
    EXPECT_LT(cells.at(1)->y(), cells.at(2)->y());
    EXPECT_EQ(cells.at(3)->accessibleName(), QStringLiteral("Renouvellement requis"));
    DesignScreens::grab(QStringLiteral("legend"), { 360, 60 }, [entries] { return new DSChartLegend(entries, 2); });
}

TEST(RepairVerdictCard, RecommendationAndReasonsInOrder)
{
    RepairVerdict verdict;
    verdict.recommendation = RepairVerdict::Recommendation::replace;
    verdict.reasons = { QStringLiteral("Le devis dépasse la moitié de la valeur."), QStringLiteral("Même raison"),
        QStringLiteral("Même raison") };
    DSRepairVerdictCard card(verdict);
    EXPECT_EQ(texts(card, ids::verdictRecommendation), QStringList { QStringLiteral("Remplacer semble plus sage") });
    EXPECT_EQ(texts(card, ids::verdictReason).size(), 3) << "equal reasons are all shown";

    RepairVerdict bare;
    DSRepairVerdictCard alone(bare);
    EXPECT_EQ(texts(alone, ids::verdictRecommendation), QStringList { QStringLiteral("À vous de juger") });
    EXPECT_TRUE(texts(alone, ids::verdictReason).isEmpty());
    EXPECT_EQ(
        DSRepairVerdictCard::symbol(RepairVerdict::Recommendation::undecided), QStringLiteral("questionmark.circle"));
    DesignScreens::grab(QStringLiteral("verdict"), { 420, 120 }, [verdict] {
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        layout->addWidget(new DSRepairVerdictCard(verdict));
        layout->addWidget(new DSBackBar(QStringLiteral("Retour"), [] {}));
        return host;
    });
}
