// The root of a main window: the onboarding gate, then the storage notice over the main page;
// the backup destination sheet and the backup checks.
#pragma once

#include <QDateTime>
#include <QStackedWidget>

class ContentView;
class QMainWindow;
class QTimer;
struct AppServices;

class MainRootView : public QStackedWidget
{
    Q_OBJECT
public:
    MainRootView(AppServices& services, QMainWindow* window, QWidget* parent = nullptr);

    ContentView* content() const { return m_content; }
    const QDateTime& lastBackupCheck() const { return m_lastBackupCheck; }
    int backupChecks() const { return m_backupChecks; }

    // A "vestaloom:" link for the main page's deep-link handler; one arriving during the tour waits
    // for the page (the last one wins).
    void openLink(const QString& url);

    // Stamps the time, then asks for the launch backup when a backup service exists.
    void runBackupCheck();
    // The application became active: a check when more than an hour went by since the last one.
    void applicationBecameActive();

    // The first check waits for the first paint, at most this long after the first show.
    static constexpr int kFirstCheckAtTheLatestMs = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentPage();
    void updateDestinationSheet();

    AppServices& m_services;
    QString m_sceneKey;
    QWidget* m_onboarding = nullptr;
    QWidget* m_main;
    ContentView* m_content = nullptr;
    QDialog* m_destinationSheet = nullptr;
    QString m_pendingLink;
    QDateTime m_lastBackupCheck; // distant past until the first check
    int m_backupChecks = 0;
    bool m_shownOnce = false;
    QTimer* m_firstCheck = nullptr; // until the first check after the first show
};
