// The synchronisation diagnostics panel, the tip thanks sheet and the CSV import panels.
#include "DesignScreens.h"
#include "design/DSCSVImportPanels.h"
#include "design/DSCloudKitDiagnosticsView.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSTag.h"
#include "design/DSTipThanks.h"

#include <QClipboard>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ids = DSPanelIdentifiers;
using Report = CloudKitDiagnosticsReport;

namespace
{
// A diagnosis the test finishes when it wants.
class HeldDiagnosis : public CloudKitDiagnosing
{
public:
    mutable std::optional<QPromise<Report>> promise;
    mutable int asked = 0;

    QFuture<Report> rapport(bool avecSonde) const override
    {
        EXPECT_TRUE(avecSonde);
        ++asked;
        promise.emplace();
        promise->start();
        return promise->future();
    }
    void finish(const Report& report) const
    {
        promise->addResult(report);
        promise->finish();
    }
};

Report report(Report::AccountStatus account, Report::ProbeResult probe,
    std::optional<Report::SyncEvent> event = std::nullopt, std::optional<QString> accountError = std::nullopt)
{
    Report r;
    r.containerIdentifier = QStringLiteral("iCloud.app.vestaloom");
    r.accountStatus = account;
    r.accountError = std::move(accountError);
    r.probe = std::move(probe);
    r.dernierEvenement = std::move(event);
    r.generatedAt = QDateTime(QDate(2025, 3, 1), QTime(9, 5), Qt::UTC);
    return r;
}

Report::SyncEvent failedImport(std::optional<QString> error)
{
    return { Report::SyncEvent::Kind::importer, QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC), std::nullopt, false,
        std::move(error) };
}

QString labelText(const QWidget& root, QLatin1String name)
{
    const QLabel* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}
} // namespace

TEST(DiagnosticsPanel, StartsIdleThenShowsTheReportWhenTheDiagnosisEnds)
{
    HeldDiagnosis service;
    DSCloudKitDiagnosticsView panel(service);
    auto* button = panel.findChild<QPushButton*>(ids::diagnose);
    EXPECT_FALSE(labelText(panel, ids::diagnosticsIntro).isEmpty());
    EXPECT_EQ(button->text(), QStringLiteral("Lancer le diagnostic de synchronisation"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(service.asked, 0) << "never diagnoses by itself";

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Diagnostic en cours…"));
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(service.asked, 1);

    service.finish(report(Report::AccountStatus::noAccount, Report::ProbeResult::nonTentee()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.rapport().has_value(); }));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(panel.findChild<QWidget*>(ids::diagnosticsAccount)->accessibleDescription(),
        QStringLiteral("aucun compte de synchronisation sur cet ordinateur"));
    EXPECT_EQ(panel.findChild<QWidget*>(ids::diagnosticsLastTransfer)->accessibleDescription(),
        QStringLiteral("aucun depuis le lancement"));
    EXPECT_TRUE(labelText(panel, ids::diagnosticsVerdict).startsWith(QStringLiteral("Sans compte de synchronisation")));
    EXPECT_EQ(
        panel.findChild<QLabel*>(ids::diagnosticsVerdict)->palette().color(QPalette::WindowText), dsStatusExpired());
    EXPECT_EQ(panel.findChild<QLabel*>(ids::diagnosticsIntro), nullptr);

    QTest::mouseClick(panel.findChild<QPushButton*>(ids::diagnosticsCopy), Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("account: noAccount")));
}

TEST(DiagnosticsPanel, VerdictRulesInOrder)
{
    using Probe = Report::ProbeResult;
    const auto verdictOf = [](const Report& r) { return DSCloudKitDiagnosticsView::verdict(r).left(30); };
    const Report unknownRecord
        = report(Report::AccountStatus::available, Probe::echouee(11, QStringLiteral("Unknown")), failedImport({}));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::verdict(unknownRecord).startsWith(QStringLiteral("Le conteneur répond")))
        << "code 11 wins over a failed last event";
    const Report otherCode = report(Report::AccountStatus::available, Probe::echouee(3, QStringLiteral("Réseau")));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::verdict(otherCode).startsWith(QStringLiteral("Le compte est bon")));
    const Report failedEvent = report(Report::AccountStatus::available, Probe::reussie(0.26), failedImport({}));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::verdict(failedEvent).startsWith(QStringLiteral("Le compte et le schéma")));
    const Report fine = report(Report::AccountStatus::available, Probe::reussie(0.26));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::verdict(fine).startsWith(QStringLiteral("Tout répond")));
    const Report partial = report(Report::AccountStatus::available, Probe::nonTentee());
    EXPECT_TRUE(DSCloudKitDiagnosticsView::verdict(partial).startsWith(QStringLiteral("Diagnostic partiel")));
    EXPECT_NE(verdictOf(fine), verdictOf(partial));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::isHealthy(fine));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::isHealthy(partial));
    EXPECT_FALSE(DSCloudKitDiagnosticsView::isHealthy(failedEvent));
    EXPECT_FALSE(DSCloudKitDiagnosticsView::isHealthy(otherCode));
}

TEST(DiagnosticsPanel, ProbeAndEventTexts)
{
    using Probe = Report::ProbeResult;
    EXPECT_EQ(DSCloudKitDiagnosticsView::probeText(Probe::reussie(0.26)), QStringLiteral("présent, répondu en 0.3 s"));
    EXPECT_EQ(
        DSCloudKitDiagnosticsView::probeReportLine(Probe::reussie(0.26)), QStringLiteral("schema: found (0.26s)"));
    EXPECT_EQ(DSCloudKitDiagnosticsView::probeText(Probe::echouee(3, QStringLiteral("Réseau"))),
        QStringLiteral("échec (3) — Réseau"));
    EXPECT_EQ(DSCloudKitDiagnosticsView::probeReportLine(Probe::echouee(3, QStringLiteral("Réseau"))),
        QStringLiteral("schema: failed (3) Réseau"));
    EXPECT_EQ(DSCloudKitDiagnosticsView::probeReportLine(Probe::nonTentee()), QStringLiteral("schema: not checked"));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::eventText(failedImport({})).endsWith(QStringLiteral(" · échec")));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::eventText(failedImport(QStringLiteral("Quota dépassé")))
                    .startsWith(QStringLiteral("import · ")));
    EXPECT_TRUE(DSCloudKitDiagnosticsView::eventText(failedImport(QStringLiteral("Quota dépassé")))
                    .endsWith(QStringLiteral(" · Quota dépassé")));
}

TEST(DiagnosticsPanel, PlainTextReportLines)
{
    using Probe = Report::ProbeResult;
    const QStringList seven
        = DSCloudKitDiagnosticsView::plainTextReport(report(Report::AccountStatus::noAccount, Probe::nonTentee()))
              .split(QLatin1Char('\n'));
    EXPECT_EQ(seven,
        (QStringList { QStringLiteral("Vestaloom — CloudKit diagnostics"),
            QStringLiteral("generated: 2025-03-01T09:05:00Z"), QStringLiteral("container: iCloud.app.vestaloom"),
            QStringLiteral("account: noAccount"), QStringLiteral("schema: not checked"),
            QStringLiteral("recordType: CD_WarrantyItem"), QStringLiteral("lastEvent: none") }));

    const QStringList nine = DSCloudKitDiagnosticsView::plainTextReport(
        report(Report::AccountStatus::available, Probe::reussie(0.26), failedImport(QStringLiteral("Quota")),
            QStringLiteral("Compte illisible")))
                                 .split(QLatin1Char('\n'));
    ASSERT_EQ(nine.size(), 9);
    EXPECT_EQ(nine.at(4), QStringLiteral("accountError: Compte illisible"));
    EXPECT_EQ(nine.at(7), QStringLiteral("lastEvent: importer failed"));
    EXPECT_EQ(nine.at(8), QStringLiteral("lastEventError: Quota"));
}

TEST(DiagnosticsPanel, Screens)
{
    static HeldDiagnosis service;
    DesignScreens::grab(QStringLiteral("diagnostics"), { 560, 330 }, []() -> QWidget* {
        auto* panel = new DSCloudKitDiagnosticsView(service);
        panel->lancer();
        service.finish(report(Report::AccountStatus::noAccount, Report::ProbeResult::nonTentee(), std::nullopt,
            QStringLiteral("Aucun service de compte sur cet ordinateur.")));
        for (int i = 0; i < 50 && !panel->rapport(); ++i)
            QTest::qWait(10);
        return panel;
    });
}

TEST(TipThanks, OpensPerTipAndClosesWithFermer)
{
    QWidget window;
    window.resize(700, 500);
    window.show();
    DSTipThanksPresenter presenter(&window);
    int feedback = 0;
    QObject::connect(&presenter, &DSTipThanksPresenter::successFeedback, [&] { ++feedback; });

    presenter.setTip(Tip::coffee);
    ASSERT_NE(presenter.sheet(), nullptr);
    EXPECT_EQ(presenter.sheet()->size(), QSize(420, 320));
    EXPECT_EQ(
        labelText(*presenter.sheet(), ids::tipThanksTitle), QStringLiteral("Merci pour le café et le croissant !"));
    EXPECT_EQ(feedback, 1);

    presenter.setTip(Tip::pizza);
    EXPECT_EQ(labelText(*presenter.sheet(), ids::tipThanksTitle), QStringLiteral("Merci pour la pizza !"));
    EXPECT_EQ(feedback, 2) << "every change to a tip plays the feedback";

    QTest::mouseClick(presenter.sheet()->findChild<QPushButton*>(ids::tipThanksClose), Qt::LeftButton);
    EXPECT_FALSE(presenter.tip().has_value());
    EXPECT_EQ(presenter.sheet(), nullptr);
    EXPECT_EQ(feedback, 2) << "closing plays nothing";
    DesignScreens::grab(QStringLiteral("tip-thanks"), { 420, 320 }, [] { return new DSTipThanks(Tip::coffee, [] {}); });
}

TEST(CSVGuide, RulesColumnsAndActions)
{
    int saves = 0, chooses = 0, dismissals = 0;
    DSCSVImportGuide guide([&] { ++saves; }, [&] { ++chooses; }, [&] { ++dismissals; });
    guide.resize(520, 700);
    guide.show();
    ASSERT_NE(guide.findChild<QWidget*>(ids::csvGuideRules), nullptr);
    const QList<QWidget*> rows = guide.findChildren<QWidget*>(ids::csvGuideColumn);
    ASSERT_EQ(rows.size(), CSVImportService::columns().size());
    int required = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CSVImportService::Column& column = CSVImportService::columns().at(i);
        EXPECT_TRUE(rows.at(i)->accessibleName().startsWith(column.key)) << column.key.toStdString();
        // Two lines without a note, three with one (the tag sits on the first line).
        const int lines = int(rows.at(i)->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size());
        EXPECT_EQ(lines, column.note ? 3 : 2) << column.key.toStdString();
        required += int(rows.at(i)->findChildren<DSTag*>().size());
    }
    EXPECT_EQ(required, 1) << "only « Nom » is required";
    EXPECT_EQ(DSCSVImportGuide::exampleLine({ QStringLiteral("Prix"), false, QStringLiteral("12 % @ %1"), {} }),
        QStringLiteral("Exemple : 12 % @ %1"));

    QTest::mouseClick(guide.findChild<QPushButton*>(ids::csvGuideSaveTemplate), Qt::LeftButton);
    QTest::mouseClick(guide.findChild<QPushButton*>(ids::csvGuideChooseFile), Qt::LeftButton);
    QTest::keyClick(&guide, Qt::Key_Escape);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(chooses, 1);
    EXPECT_EQ(dismissals, 1);
    DesignScreens::grab(QStringLiteral("csv-guide"), { 520, 700 }, [] { return new DSCSVImportGuide({}, {}, {}); });
}

TEST(CSVPreview, NothingToImport)
{
    CSVImportService::Preview preview;
    preview.skipped
        = { { CSVImportService::SkipReason::emptyTitle, 2 }, { CSVImportService::SkipReason::duplicateSerial, 0 } };
    int confirms = 0, cancels = 0;
    DSCSVImportPreview panel(
        preview, [&] { ++confirms; }, [&] { ++cancels; });
    EXPECT_EQ(panel.findChild<QWidget*>(ids::csvWillCreate)->accessibleDescription(), QStringLiteral("0"));
    const QList<QWidget*> skips = panel.findChildren<QWidget*>(ids::csvSkipRow);
    ASSERT_EQ(skips.size(), 1);
    EXPECT_EQ(skips.first()->accessibleName(), QStringLiteral("sans nom"));
    EXPECT_EQ(skips.first()->accessibleDescription(), QStringLiteral("2"));
    EXPECT_NE(panel.findChild<QWidget*>(ids::csvNothingFooter), nullptr);
    EXPECT_EQ(panel.findChild<QWidget*>(ids::csvReferentials), nullptr);
    EXPECT_FALSE(panel.findChild<QPushButton*>(ids::csvConfirm)->isEnabled());
    auto* cancel = panel.findChild<QPushButton*>(ids::csvCancel);
    EXPECT_TRUE(cancel->isEnabled());
    panel.show();
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 0);
}

TEST(CSVPreview, NewNamesByKind)
{
    CSVImportService::Preview preview;
    preview.willCreate = 3;
    preview.newBrands = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    preview.newTags = { QStringLiteral("Cuisine") };
    DSCSVImportPreview panel(
        preview, [] {}, [] {});
    const QList<QWidget*> groups = panel.findChildren<QWidget*>(ids::csvReferentialGroup);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0)->accessibleName(), QStringLiteral("Marques, A · B · C"));
    EXPECT_EQ(groups.at(1)->accessibleName(), QStringLiteral("Tags, Cuisine"));
    EXPECT_TRUE(panel.findChildren<QWidget*>(ids::csvSkipRow).isEmpty());
    EXPECT_EQ(panel.findChild<QWidget*>(ids::csvNothingFooter), nullptr);
    EXPECT_TRUE(panel.findChild<QPushButton*>(ids::csvConfirm)->isEnabled());

    CSVImportService::Preview onlyTags;
    onlyTags.newTags = { QStringLiteral("Salon") };
    ASSERT_EQ(DSCSVImportPreview::groups(onlyTags).size(), 1);
    EXPECT_EQ(DSCSVImportPreview::groups(onlyTags).first().title, QStringLiteral("Tags"));
    DesignScreens::grab(QStringLiteral("csv-preview"), { 520, 520 }, [preview] {
        return new DSCSVImportPreview(
            preview, [] {}, [] {});
    });
}
