/*
 * Backs general settings with two independent parts: legal warranty preferences and a set of
 * sample items. Preferences are written to the defaults store, whose change signal is turned into
 * this model's own. Creating samples finishes within the call, whereas removing them runs later
 * from the event loop and waits for a protective backup if there is a coordinator. A single flag
 * covers the whole removal, and every way out of it passes through finishRemoval().
 */
#include "settings/GeneralSettingsModel.h"

#include "analytics/LegalWarrantyPolicy.h"
#include "backup/BackupCoordinator.h"
#include "defaults/UserDefaults.h"
#include "design/DemoReceipt.h"
#include "integrations/SampleDataSeeder.h"
#include "model/SampleDataMarker.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"

#include <QTimer>
#include <algorithm>

namespace
{
// Without a PDF there is no receipt at all, so a text is never delivered without its document.
std::optional<SampleDataSeeder::Receipt> demoReceipt(const QString& vendor, const QString& title, const QDateTime& date,
    double price, const QString& currency, const QLocale& locale)
{
    const auto pdf = DemoReceipt::pdf(vendor, title, date, price, currency, locale);
    if (!pdf)
        return std::nullopt;
    return SampleDataSeeder::Receipt { DemoReceipt::text(vendor, title, date, price, currency, locale), *pdf };
}
} // namespace

GeneralSettingsModel::GeneralSettingsModel(ModelContext& context, UserDefaults& defaults, BackupCoordinator* backups,
    std::function<QDateTime()> now, const Calendar& calendar, const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_backups(backups)
    , m_now(std::move(now))
    , m_calendar(calendar)
    , m_localeDuration(LegalWarrantyPolicy::defaultDurationMonths(locale))
{
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == enabledKey || key == monthsKey)
            emit legalWarrantyChanged();
    });
    // The removal button follows the live items.
    connect(&m_context, &ModelContext::didSave, this, &GeneralSettingsModel::removalStateChanged);
    connect(&m_context, &ModelContext::objectsDidChange, this, &GeneralSettingsModel::removalStateChanged);
}

bool GeneralSettingsModel::legalWarrantyEnabled() const
{
    // A stored choice wins. Otherwise the setting is on exactly when the locale has a default
    // duration.
    return m_defaults.boolValue(enabledKey).value_or(m_localeDuration.has_value());
}

void GeneralSettingsModel::setLegalWarrantyEnabled(bool enabled)
{
    m_defaults.set(enabledKey, enabled);
}

int GeneralSettingsModel::legalWarrantyMonths() const
{
    if (const auto stored = m_defaults.integerValue(monthsKey))
        return int(*stored);
    // Used when nothing is stored: the locale's duration, or 24 months if it has none.
    return m_localeDuration.value_or(24);
}

void GeneralSettingsModel::setLegalWarrantyMonths(int months)
{
    // Keeps the stored value within 1 to 120 months: 0 becomes 1 and 200 becomes 120.
    m_defaults.set(monthsKey, std::clamp(months, 1, 120));
}

void GeneralSettingsModel::setSampleMessage(const std::optional<QString>& message)
{
    if (m_sampleMessage == message)
        return;
    m_sampleMessage = message;
    emit sampleMessageChanged();
}

bool GeneralSettingsModel::canRemoveSamples() const
{
    if (m_isRemovingSamples)
        return false;
    const QList<VestaloomSchemaV5::WarrantyItem*> items = m_context.fetch<VestaloomSchemaV5::WarrantyItem>();
    return std::any_of(items.begin(), items.end(), [](const auto* item) { return SampleDataMarker::estDuJeu(*item); });
}

void GeneralSettingsModel::createSamples()
{
    int created = 0;
    try {
        created = SampleDataSeeder::seed(m_context, m_now(), m_calendar, m_defaults, &demoReceipt);
    } catch (const std::exception& error) {
        setSampleMessage(errorText(error));
        return;
    }
    // A count of 0 is no error; it means the seeder found nothing to add.
    setSampleMessage(created > 0 ? appText("%lld appareils de test ont été créés.", { QString::number(created) })
                                 : appText("Le jeu de test est déjà présent."));
}

void GeneralSettingsModel::removeSamples()
{
    if (m_isRemovingSamples)
        return;
    setRemoving(true);
    // The flag is raised now but the work waits for the next event loop pass, so the button can be
    // disabled first and a second click is ignored.
    QTimer::singleShot(0, this, &GeneralSettingsModel::runRemoval);
}

void GeneralSettingsModel::runRemoval()
{
    // Shared by both paths below, and it catches its own exceptions so that the flag is lowered on
    // failure too.
    const auto remove = [this] {
        try {
            const int removed = SampleDataSeeder::removeSampleData(m_context, m_defaults);
            finishRemoval(appText("%lld appareils de test ont été retirés. Vos autres données sont intactes.",
                { QString::number(removed) }));
        } catch (const std::exception& error) {
            finishRemoval(errorText(error));
        }
    };
    if (!m_backups) {
        remove();
        return;
    }
    // Passing `this` as context runs the continuation in this object's thread and drops it if the
    // model is destroyed meanwhile. A result of false removes nothing.
    m_backups->protect(BackupReason::beforeErase).then(this, [this, remove](bool protectedOk) {
        if (protectedOk)
            remove();
        else
            finishRemoval(appText("La sauvegarde de protection a échoué : rien n’a été retiré."));
    });
}

void GeneralSettingsModel::finishRemoval(const QString& message)
{
    // The flag drops before the message and the final signal, so listeners that ask
    // canRemoveSamples() get an answer based on the remaining items.
    setRemoving(false);
    setSampleMessage(message);
    emit removalFinished();
}

void GeneralSettingsModel::setRemoving(bool removing)
{
    if (m_isRemovingSamples == removing)
        return;
    m_isRemovingSamples = removing;
    emit removalStateChanged();
}
