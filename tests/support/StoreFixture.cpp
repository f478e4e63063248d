// Test fixture: an in-memory store, a pinned date and calendar, and small record factories.
#include "support/StoreFixture.h"

#include "store/VestaloomDataStore.h"

#include <QThreadPool>
#include <QUuid>

// Builds a fresh in-memory container for each test and creates every record in its main context.
// The factories link the records they make but never save, so a test that needs them committed, or
// needs a context without pending changes, saves afterwards. On teardown, pool work is waited for
// before the container goes.
StoreFixture::StoreFixture()
    : m_container(VestaloomDataStore::makeInMemoryContainer())
{
}

// The body runs before the members are destroyed, so m_container is still alive during the wait.
StoreFixture::~StoreFixture()
{
    // Readings of the store apart from the window's thread use the container: they end before it.
    QThreadPool::globalInstance()->waitForDone();
}

ModelContext* StoreFixture::context() const
{
    return m_container->mainContext();
}

QDateTime StoreFixture::paris(int year, int month, int day, int hour, int minute)
{
    // The result is in UTC and follows daylight saving: noon in June becomes 10:00, noon in
    // January 11:00.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Paris")).toUTC();
}

WarrantyItem* StoreFixture::makeItem(const QString& title, const QDateTime& purchaseDate, qint64 months)
{
    return context()->create<WarrantyItem>(QUuid::createUuid(), title, ItemCategory::other, QString(), nullptr,
        std::nullopt, std::nullopt, purchaseDate, months, std::nullopt, QStringLiteral("EUR"), std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {}, false);
}

DeviceWarranty* StoreFixture::addWarranty(
    WarrantyItem* item, WarrantyKind kind, const QDateTime& start, const QDateTime& end)
{
    auto* warranty = context()->create<DeviceWarranty>(
        QUuid::createUuid(), kind, QStringLiteral("Fournisseur"), start, end, std::nullopt, std::nullopt, std::nullopt);
    warranty->setItem(item);
    return warranty;
}

WarrantyExtension* StoreFixture::addExtension(WarrantyItem* item, qint64 months, std::optional<double> cost,
    bool isRenewable, std::optional<QDateTime> nextRenewalDate)
{
    // The extension starts on the item's purchase date, so the item must not be null and needs its
    // date before this call.
    auto* extension = context()->create<WarrantyExtension>(QUuid::createUuid(), QStringLiteral("Assureur"), cost,
        months, item->purchaseDate(), isRenewable, std::nullopt, nextRenewalDate, std::nullopt, std::nullopt);
    extension->setItem(item);
    return extension;
}

SharedWarrantyExtension* StoreFixture::addSharedContract(
    const QList<WarrantyItem*>& items, const QDateTime& start, const QDateTime& end)
{
    auto* contract = context()->create<SharedWarrantyExtension>(QUuid::createUuid(), QStringLiteral("Contrat"),
        QStringLiteral("Assureur"), start, end, std::nullopt, std::nullopt);
    // An empty list is allowed and gives a contract that covers nothing.
    contract->setCoveredItems(items);
    return contract;
}
