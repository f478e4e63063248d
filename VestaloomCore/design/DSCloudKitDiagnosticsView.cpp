/*
 * Runs a synchronisation diagnostic at the user's request and presents its report as French rows,
 * a verdict and a plain text to copy. A click goes to lancer(), which marks the run as started and
 * asks for the report; the continuation stores it, and rebuild() redraws everything from
 * `m_rapport` and `m_enCours`. The text functions depend only on the values they are given, so the
 * screen and the copied report come from the same data. Any change to those two members must be
 * followed by rebuild() to become visible.
 */
#include "design/DSCloudKitDiagnosticsView.h"

#include "base/CoreStrings.h"
#include "design/DSFont.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "format/Formatting.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeZone>

using Report = CloudKitDiagnosticsReport;

namespace
{
// This font and the two below are functions because the texts receive their font as a function's
// address, like the colours.
QFont callout()
{
    return DSFont::style(DSTextStyle::callout);
}
QFont caption()
{
    return DSFont::style(DSTextStyle::caption);
}
QFont monospacedCaption()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Takes the caption's size for the fixed-width family. The caption has to be sized in points,
    // since pointSizeF() answers -1 for a font sized in pixels.
    font.setPointSizeF(caption().pointSizeF());
    return font;
}

// A point as the decimal separator whatever the locale.
QString decimal(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A labelled value: the label at the leading edge, the value at the trailing edge.
QWidget* labelled(
    const QString& label, const QString& value, QLatin1String name, QWidget* parent, DSFontToken font = &DSFont::body)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* left = new DSText(label, font, &dsInk, row);
    auto* right = new DSText(value, font, &dsInkSecondary, row);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->setWordWrap(true);
    // Lets the user select and copy a single value, such as the container's identifier, without
    // the full report.
    right->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(left);
    layout->addWidget(right, 1);
    row->setAccessibleName(label);
    row->setAccessibleDescription(value);
    return row;
}
} // namespace

DSCloudKitDiagnosticsView::DSCloudKitDiagnosticsView(const CloudKitDiagnosing& diagnostic, QWidget* parent)
    : QWidget(parent)
    , m_diagnostic(diagnostic)
    , m_layout(new QVBoxLayout(this))
    , m_button(new QPushButton(this))
{
    // The constructor leaves the button without text or icon: rebuild() sets them and places the
    // button, so the layout and the button must both exist before that call.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_button->setObjectName(DSPanelIdentifiers::diagnose);
    connect(m_button, &QPushButton::clicked, this, &DSCloudKitDiagnosticsView::lancer);
    rebuild();
}

void DSCloudKitDiagnosticsView::lancer()
{
    // The button is disabled during a run, but this test also stops a call that does not come from
    // it. Two runs at once would each replace the report and end the running state.
    if (m_enCours)
        return;
    // Set before rebuild(), which reads it to show the progress text and disable the button.
    m_enCours = true;
    rebuild();
    // Giving `this` as context runs the continuation in the widget's thread, where its children
    // may be touched, and drops it if the widget is destroyed first; capturing `this` depends on
    // that.
    m_diagnostic.rapport(true).then(this, [this](const Report& report) {
        m_rapport = report;
        m_enCours = false;
        rebuild();
        // Emitted last, so that a receiver finds the new rows in place and the button enabled
        // again.
        emit reportChanged();
    });
}

void DSCloudKitDiagnosticsView::rebuild()
{
    // Destroys the previous rows with all their children and takes them out of the layout; on the
    // first call the pointer must be null. A handler of a widget inside `m_rows` must therefore
    // not call rebuild() directly, or it would delete its own sender during the signal.
    delete m_rows;
    m_rows = new QWidget(this);
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // Tests the report, not the running state: during a second run the earlier report stays on
    // screen until the new one replaces it.
    if (!m_rapport) {
        auto* intro = new DSText(L("Le diagnostic interroge le service de synchronisation et vérifie que le schéma de "
                                   "l’app existe dans cet environnement. Il n’écrit rien, et n’envoie aucune de vos "
                                   "données."),
            &callout, &dsInkSecondary, m_rows);
        intro->setObjectName(DSPanelIdentifiers::diagnosticsIntro);
        intro->setWordWrap(true);
        rows->addWidget(intro);
    } else {
        const Report& report = *m_rapport;
        rows->addWidget(labelled(L("Compte de synchronisation"), accountText(report.accountStatus),
            DSPanelIdentifiers::diagnosticsAccount, m_rows));
        if (report.accountError && !report.accountError->isEmpty()) {
            auto* error = new DSText(*report.accountError, &caption, &dsInkSecondary, m_rows);
            error->setObjectName(DSPanelIdentifiers::diagnosticsAccountError);
            error->setWordWrap(true);
            error->setTextInteractionFlags(Qt::TextSelectableByMouse);
            rows->addWidget(error);
        }
        rows->addWidget(labelled(L("Conteneur"), report.containerIdentifier, DSPanelIdentifiers::diagnosticsContainer,
            m_rows, &monospacedCaption));
        rows->addWidget(
            labelled(L("Schéma de l’app"), probeText(report.probe), DSPanelIdentifiers::diagnosticsSchema, m_rows));
        rows->addWidget(labelled(L("Dernier transfert"),
            report.dernierEvenement ? eventText(*report.dernierEvenement) : L("aucun depuis le lancement"),
            DSPanelIdentifiers::diagnosticsLastTransfer, m_rows));
        auto* verdictText
            = new DSText(verdict(report), &callout, isHealthy(report) ? &dsInkSecondary : &dsStatusExpired, m_rows);
        verdictText->setObjectName(DSPanelIdentifiers::diagnosticsVerdict);
        verdictText->setWordWrap(true);
        rows->addWidget(verdictText);
        auto* copy = new QPushButton(L("Copier le rapport"), m_rows);
        copy->setObjectName(DSPanelIdentifiers::diagnosticsCopy);
        // The text is made at the click from the stored report. The dereference holds because this
        // button exists only in the branch where `m_rapport` has a value.
        connect(copy, &QPushButton::clicked, this, [this] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            clipboard->setText(plainTextReport(*m_rapport));
        });
        rows->addWidget(copy, 0, Qt::AlignLeft);
    }
    m_layout->insertWidget(0, m_rows);

    const QString symbol = m_enCours ? QStringLiteral("arrow.trianglehead.2.clockwise") : QStringLiteral("stethoscope");
    m_button->setText(m_enCours ? L("Diagnostic en cours…") : L("Lancer le diagnostic de synchronisation"));
    m_button->setIcon(QIcon(DSSymbol::pixmap(symbol, 16, dsInk(), devicePixelRatioF())));
    m_button->setAccessibleName(m_button->text());
    m_button->setEnabled(!m_enCours);
    // The button outlives the rows, so it is taken out and appended again to stay below them. On
    // the first call it is not in the layout yet and the removal does nothing.
    m_layout->removeWidget(m_button);
    m_layout->addWidget(m_button, 0, Qt::AlignLeft);
}

QString DSCloudKitDiagnosticsView::accountText(Report::AccountStatus status)
{
    switch (status.value()) {
    case Report::AccountStatus::available:
        return L("connecté");
    case Report::AccountStatus::noAccount:
        return L("aucun compte de synchronisation sur cet ordinateur");
    case Report::AccountStatus::restricted:
        return L("restreint (contrôle parental ou gestion d’appareil)");
    case Report::AccountStatus::couldNotDetermine:
        return L("indéterminé");
    case Report::AccountStatus::temporarilyUnavailable:
        return L("temporairement indisponible");
    case Report::AccountStatus::unknown:
        break;
    }
    // Reached by the unknown status and by a value outside the cases, so the row is not left
    // blank.
    return L("inconnu");
}

QString DSCloudKitDiagnosticsView::probeText(const Report::ProbeResult& probe)
{
    switch (probe.kind()) {
    case Report::ProbeResult::Kind::reussie:
        // One decimal on screen, two in the copied report: 0.84 reads « 0.8 » here and "0.84s" in
        // probeReportLine().
        return LP("présent, répondu en %1 s", { decimal(probe.duree(), 1) });
    case Report::ProbeResult::Kind::echouee:
        return L("échec") + QStringLiteral(" (") + QString::number(probe.code()) + QStringLiteral(") — ")
            + probe.message();
    case Report::ProbeResult::Kind::nonTentee:
        break;
    }
    return L("non vérifié");
}

// Counterpart of probeText() for the copied report, with fixed English words in place of the
// French ones. A failure keeps its code and message in both.
QString DSCloudKitDiagnosticsView::probeReportLine(const Report::ProbeResult& probe)
{
    switch (probe.kind()) {
    case Report::ProbeResult::Kind::reussie:
        return QStringLiteral("schema: found (%1s)").arg(decimal(probe.duree(), 2));
    case Report::ProbeResult::Kind::echouee:
        return QStringLiteral("schema: failed (") + QString::number(probe.code()) + QStringLiteral(") ")
            + probe.message();
    case Report::ProbeResult::Kind::nonTentee:
        break;
    }
    return QStringLiteral("schema: not checked");
}

QString DSCloudKitDiagnosticsView::kindText(Report::SyncEvent::Kind kind)
{
    switch (kind.value()) {
    case Report::SyncEvent::Kind::setup:
        return L("mise en place");
    case Report::SyncEvent::Kind::importer:
        return L("import");
    case Report::SyncEvent::Kind::exporter:
        return L("export");
    case Report::SyncEvent::Kind::inconnu:
        break;
    }
    return L("type inconnu");
}

QString DSCloudKitDiagnosticsView::eventText(const Report::SyncEvent& event)
{
    // A failed event without an error text falls back to « échec »; on success any error text is
    // ignored here.
    const QString outcome = event.succeeded ? L("réussite") : event.error.value_or(L("échec"));
    // An event that has no end date yet is shown with its start date. A finished export reads «
    // export · date · réussite ».
    return kindText(event.kind) + QStringLiteral(" · ")
        + Formatting::mediumDateTime(event.endDate.value_or(event.startDate)) + QStringLiteral(" · ") + outcome;
}

// The first matching case wins, from the most basic cause to the most specific: account, schema,
// last transfer. With no usable account and a failed probe, only the account is mentioned, since
// the user has to settle that first.
QString DSCloudKitDiagnosticsView::verdict(const Report& report)
{
    if (!report.accountStatus.estUtilisable())
        return L("Sans compte de synchronisation actif, rien ne peut être synchronisé. Sur cet ordinateur, vos données "
                 "restent enregistrées localement.");
    if (report.probe.kind() == Report::ProbeResult::Kind::echouee) {
        // Code 11 has a sentence of its own; the other codes share the general one below, which
        // refers to the code and message shown in the schema row.
        if (report.probe.code() == 11)
            return L("Le conteneur répond mais ne connaît pas le type d’enregistrement de l’app. Le schéma de "
                     "synchronisation n’a probablement jamais été promu en environnement Production.");
        return L("Le compte est bon mais l’interrogation du schéma a échoué. Le code et le message ci-dessus sont ce "
                 "qu’il faut transmettre au support.");
    }
    if (report.dernierEvenement && !report.dernierEvenement->succeeded)
        return L("Le compte et le schéma sont bons, mais le dernier transfert a échoué. Son message est la piste à "
                 "suivre.");
    if (report.probe.kind() == Report::ProbeResult::Kind::reussie)
        return L("Tout répond. Si des données manquent encore sur un autre appareil, vérifiez qu’il utilise le même "
                 "compte de synchronisation et que la synchronisation y est activée.");
    // Left for a probe that was not attempted, with a usable account and no failed transfer.
    return L("Diagnostic partiel : le schéma n’a pas été interrogé.");
}

// True exactly when verdict() passes its first three tests, so a new failure case there needs its
// condition here. It chooses the verdict's colour: a probe not attempted or a missing event counts
// as healthy, and the partial verdict keeps the ordinary secondary ink.
bool DSCloudKitDiagnosticsView::isHealthy(const Report& report)
{
    return report.accountStatus.estUtilisable() && report.probe.kind() != Report::ProbeResult::Kind::echouee
        && !(report.dernierEvenement && !report.dernierEvenement->succeeded);
}

QString DSCloudKitDiagnosticsView::plainTextReport(const Report& report)
{
    // The "Z" in the format is literal text, so the conversion to UTC has to come first: 14:05 in
    // a zone two hours ahead is written 12:05:00Z.
    QStringList lines { QStringLiteral("Vestaloom — CloudKit diagnostics"),
        QStringLiteral("generated: ") + report.generatedAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")),
        QStringLiteral("container: ") + report.containerIdentifier,
        QStringLiteral("account: ") + report.accountStatus.rawValue() };
    // An absent and an empty error are treated alike: the line is left out, so a reader must go by
    // the keys and not by the position of the lines.
    if (report.accountError && !report.accountError->isEmpty())
        lines << QStringLiteral("accountError: ") + *report.accountError;
    lines << probeReportLine(report.probe) << QStringLiteral("recordType: CD_WarrantyItem");
    if (!report.dernierEvenement) {
        lines << QStringLiteral("lastEvent: none");
    } else {
        const Report::SyncEvent& event = *report.dernierEvenement;
        lines << QStringLiteral("lastEvent: ") + event.kind.rawValue() + QLatin1Char(' ')
                + (event.succeeded ? QStringLiteral("ok") : QStringLiteral("failed"));
        if (event.error && !event.error->isEmpty())
            lines << QStringLiteral("lastEventError: ") + *event.error;
    }
    return lines.join(QLatin1Char('\n'));
}
