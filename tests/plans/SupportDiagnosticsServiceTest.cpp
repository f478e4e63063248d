// The support diagnostics report: the eleven counts, the schema version and the JSON form.
#include "plans/SupportDiagnosticsService.h"

#include "model/Brand.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "plans/PlansTestSupport.h"
#include "support/StoreFixture.h"

namespace
{

// Builds diagnostics reports from a test store and checks what is counted, how the report is
// written as JSON and that it can be read back. Each report comes from makeReport() over the
// fixture's context with fixed version and system texts, so only the stored records and the
// storage mode vary. The JSON tests then change fields of the returned report directly, which
// gives known numbers without creating records.
class SupportDiagnosticsServiceTest : public StoreFixture
{
protected:
    SupportDiagnosticsReport report(DiagnosticsStorageMode mode = DiagnosticsStorageMode::local)
    {
        return SupportDiagnosticsService::makeReport(*context(), QStringLiteral("1.4"), QStringLiteral("142"),
            QStringLiteral("Linux"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"), mode, now);
    }
};

TEST_F(SupportDiagnosticsServiceTest, AnEmptyStoreCountsNothingAtSchema500)
{
    const SupportDiagnosticsReport r = report();
    EXPECT_EQ(r.counts, DiagnosticsEntityCounts {});
    EXPECT_EQ(r.schemaVersion, QStringLiteral("5.0.0"));
    EXPECT_EQ(r.appVersion, QStringLiteral("1.4"));
    EXPECT_EQ(r.generatedAt, now);
}

TEST_F(SupportDiagnosticsServiceTest, CountsRecordsIncludingDemonstrationDataButNotExtensionsOrRepairEvents)
{
    WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2025, 1, 1));
    // Marked as sample data, yet the item is still expected in the count of 1.
    item->setIsSampleData(true);
    addWarranty(item, WarrantyKind::seller, paris(2025, 1, 1), paris(2026, 1, 1));
    addWarranty(item, WarrantyKind::legal, paris(2025, 1, 1), paris(2027, 1, 1));
    // An extension on a single item adds to no count: warranties stays at the two created above.
    // The contract on the next line is what gives sharedExtensions its 1.
    addExtension(item, 12, 59.0);
    addSharedContract({ item }, paris(2025, 1, 1), paris(2028, 1, 1));
    context()->create<Brand>(QUuid::createUuid(), QStringLiteral("Bosch"), std::nullopt, now);
    auto* repair = context()->create<RepairCase>();
    // Three events on one case show that the case is counted and its events are not: repairCases
    // is 1, not 3 or 4.
    for (int i = 0; i < 3; ++i)
        context()->create<RepairCaseEvent>()->setRepairCaseID(repair->id());
    context()->save();

    // Whole structures are compared, so the counts not set here are checked too and must keep
    // their default.
    DiagnosticsEntityCounts expected;
    expected.items = 1;
    expected.warranties = 2;
    expected.sharedExtensions = 1;
    expected.brands = 1;
    expected.repairCases = 1;
    EXPECT_EQ(report().counts, expected);
}

TEST_F(SupportDiagnosticsServiceTest, WritesSortedPrettyJsonWithTheSlashUnescaped)
{
    SupportDiagnosticsReport r = report(DiagnosticsStorageMode::cloudKit);
    // The 640 milliseconds are there to be dropped: the text must read 09:30:00Z, with no
    // fraction.
    r.generatedAt = PlansTest::utc(2025, 3, 1, 9, 30, 0, 640);
    r.counts.items = 3;
    r.counts.savedFilters = 1;
    const QByteArray json = SupportDiagnosticsService::jsonData(r);
    const QString text = QString::fromUtf8(json);

    // The slash in GNU/Linux must be written as it is, not as "\/", which JSON also allows.
    EXPECT_TRUE(text.contains(QStringLiteral("\"operatingSystem\": \"Debian GNU/Linux 12 (bookworm)\"")))
        << json.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("\"generatedAt\": \"2025-03-01T09:30:00Z\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"storageMode\": \"cloudKit\"")));
    // Eight spaces mean two levels of four, as items sits inside counts.
    EXPECT_TRUE(text.contains(QStringLiteral("\n        \"items\": 3,"))); // nested members indented further

    // Keys in ascending order at both levels.
    QStringList keys;
    // Relies on the pretty form putting one member on each line. For the line '"items": 3,' the
    // text between the first two quotes is items; lines with only a brace do not start with a
    // quote and are skipped.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('"')))
            keys.append(trimmed.section(QLatin1Char('"'), 1, 1));
    }
    // The order holds within each object, not over the whole list: the members of counts, from
    // brands to warranties, stand between counts and generatedAt.
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("appVersion"), QStringLiteral("buildNumber"), QStringLiteral("counts"),
            QStringLiteral("brands"), QStringLiteral("buyers"), QStringLiteral("categories"), QStringLiteral("items"),
            QStringLiteral("manufacturers"), QStringLiteral("repairCases"), QStringLiteral("savedFilters"),
            QStringLiteral("sharedExtensions"), QStringLiteral("tags"), QStringLiteral("vendors"),
            QStringLiteral("warranties"), QStringLiteral("generatedAt"), QStringLiteral("operatingSystem"),
            QStringLiteral("platform"), QStringLiteral("schemaVersion"), QStringLiteral("storageMode") }));
}

TEST_F(SupportDiagnosticsServiceTest, AReportReadsBackEqualToTheWholeSecond)
{
    SupportDiagnosticsReport r = report(DiagnosticsStorageMode::cloudKit);
    r.counts.tags = 4;
    r.counts.repairCases = 2;
    EXPECT_EQ(SupportDiagnosticsService::reportFromJson(SupportDiagnosticsService::jsonData(r)), r);

    const QByteArray json = SupportDiagnosticsService::jsonData(r);
    // Each change leaves valid JSON but spoils one member: an unknown storage mode, a missing
    // count, a number where a text is due. One bad member must reject the whole report. The
    // replaced texts have to match the written form exactly, including the 4 set above; otherwise
    // the copy would stay intact and read back.
    for (const auto& [from, to] : { std::pair { QByteArray("\"cloudKit\""), QByteArray("\"iCloud\"") },
             std::pair { QByteArray("\"tags\": 4,"), QByteArray() },
             std::pair { QByteArray("\"appVersion\": \"1.4\","), QByteArray("\"appVersion\": 1.4,") } }) {
        SCOPED_TRACE(from.constData());
        QByteArray broken = json;
        broken.replace(from, to);
        EXPECT_EQ(SupportDiagnosticsService::reportFromJson(broken), std::nullopt);
    }
}

TEST(SupportDiagnosticsPlatform, IsLinuxWithTheDistributionsName)
{
    EXPECT_EQ(SupportDiagnosticsService::currentPlatform(), QStringLiteral("Linux"));
    // The name depends on the machine running the test, so only its presence can be checked.
    EXPECT_FALSE(SupportDiagnosticsService::currentOperatingSystem().isEmpty());
}

} // namespace
