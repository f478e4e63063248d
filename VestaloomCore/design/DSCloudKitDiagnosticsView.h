// The synchronisation diagnostics panel: on demand, the account, container, schema probe, last
// transfer and a verdict, and a plain-text report to copy for support.
#pragma once

#include "plans/CloudKitDiagnosing.h"

#include <QWidget>
#include <optional>

class DSText;
class QPushButton;
class QVBoxLayout;

// Starts without a report and never diagnoses by itself. The button runs one diagnosis at a
// time (disabled meanwhile); the previous report stays shown until the new one arrives. The
// service must outlive the panel. The panel's texts are worded for Linux, where the stand-in
// service answers; the copied report keeps its fixed English format.
class DSCloudKitDiagnosticsView : public QWidget
{
    Q_OBJECT
public:
    explicit DSCloudKitDiagnosticsView(const CloudKitDiagnosing& diagnostic, QWidget* parent = nullptr);

    const std::optional<CloudKitDiagnosticsReport>& rapport() const { return m_rapport; }
    bool enCours() const { return m_enCours; }
    void lancer();

    static QString accountText(CloudKitDiagnosticsReport::AccountStatus status);
    static QString probeText(const CloudKitDiagnosticsReport::ProbeResult& probe);
    static QString probeReportLine(const CloudKitDiagnosticsReport::ProbeResult& probe);
    static QString eventText(const CloudKitDiagnosticsReport::SyncEvent& event);
    static QString kindText(CloudKitDiagnosticsReport::SyncEvent::Kind kind);
    static QString verdict(const CloudKitDiagnosticsReport& report);
    static bool isHealthy(const CloudKitDiagnosticsReport& report);
    static QString plainTextReport(const CloudKitDiagnosticsReport& report);

signals:
    void reportChanged();

private:
    void rebuild();

    const CloudKitDiagnosing& m_diagnostic;
    std::optional<CloudKitDiagnosticsReport> m_rapport;
    bool m_enCours = false;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_layout;
    QPushButton* m_button;
};
