// The general pane without its widgets: the legal-warranty default and the demonstration data.
#pragma once

#include "calendar/Calendar.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <functional>
#include <optional>

class BackupCoordinator;
class ModelContext;
class UserDefaults;

// The two legal-warranty values read the user defaults "legalWarrantyEnabled" and
// "legalWarrantyMonths"; while a key holds nothing, its default comes from the locale given at
// creation (on when the locale's region has a legal duration; that duration, else 24). The first
// change stores a value. Creating demonstration data runs at once; removing it runs behind a
// protective backup when a coordinator exists, one removal at a time, and every outcome lands in
// sampleMessage.
class GeneralSettingsModel : public QObject
{
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("legalWarrantyEnabled");
    static inline const QString monthsKey = QStringLiteral("legalWarrantyMonths");
    static constexpr int sampleDeviceCount = 16;

    GeneralSettingsModel(ModelContext& context, UserDefaults& defaults, BackupCoordinator* backups,
        std::function<QDateTime()> now, const Calendar& calendar, const QLocale& locale = QLocale(),
        QObject* parent = nullptr);

    // The "Garantie légale" section shows only where the locale has a legal duration.
    bool hasLegalSection() const { return m_localeDuration.has_value(); }
    bool legalWarrantyEnabled() const;
    void setLegalWarrantyEnabled(bool enabled);
    int legalWarrantyMonths() const;
    void setLegalWarrantyMonths(int months); // kept within 1 … 120

    const std::optional<QString>& sampleMessage() const { return m_sampleMessage; }
    void setSampleMessage(const std::optional<QString>& message);
    bool isRemovingSamples() const { return m_isRemovingSamples; }
    // Disabled while a removal runs or while no item is demonstration data.
    bool canRemoveSamples() const;

    void createSamples();
    // After the confirmation; nothing while a removal runs. The work starts on the next turn of
    // the event loop, so the progress shows first.
    void removeSamples();

signals:
    void legalWarrantyChanged();
    void sampleMessageChanged();
    void removalStateChanged();
    // A removal ended, whatever its outcome.
    void removalFinished();

private:
    void runRemoval();
    void finishRemoval(const QString& message);
    void setRemoving(bool removing);

    ModelContext& m_context;
    UserDefaults& m_defaults;
    BackupCoordinator* m_backups;
    std::function<QDateTime()> m_now;
    Calendar m_calendar;
    std::optional<int> m_localeDuration;
    std::optional<QString> m_sampleMessage;
    bool m_isRemovingSamples = false;
};
