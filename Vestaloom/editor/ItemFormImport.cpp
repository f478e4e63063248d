// The form's imports: a receipt (read, then recognised with suggestions) and a warranty document.
#include "editor/ItemFormLog.h"
#include "editor/ItemFormViewModel.h"
#include "integrations/ReceiptScannerManager.h"
#include "model/EquipmentCategory.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "store/AttachmentLimits.h"
#include "text/TextKit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{
// Carries a failed read as a value, so the continuations test error first; when it is set, bytes
// holds nothing to use.
struct FileRead {
    QByteArray bytes;
    std::optional<QString> error;
};

// Off the window's thread; the guarded read refuses anything over 20 MiB before reading it.
QFuture<FileRead> readOffThread(const QString& filePath)
{
    // The path is captured by copy, since the pool thread may run this after the caller has
    // returned.
    return QtConcurrent::run([filePath] {
        FileRead read;
        try {
            read.bytes = AttachmentLimits::read(filePath, AttachmentLimits::maximumBytes);
        } catch (const std::exception& error) {
            read.error = errorDescription(error);
        }
        return read;
    });
}
} // namespace

// Reads the file on a pool thread, then stores it and starts recognition back on the form's
// thread. A failed read only sets the error message, leaving the present receipt and any running
// recognition as they were. The returned future finishes once recognition has started, not when it
// ends; m_tacheOCR follows that part. The lists hold plain pointers used after recognition, so
// their records must live until then.
QFuture<void> ItemFormViewModel::importReceipt(const QString& filePath, const QList<Vendor*>& vendors,
    const QList<EquipmentCategory*>& categories, const QList<Manufacturer*>& manufacturers)
{
    const QString extension = QFileInfo(filePath).suffix();
    return readOffThread(filePath).then(this, [this, extension, vendors, categories, manufacturers](FileRead read) {
        if (read.error) {
            setErrorMessage(read.error);
            return;
        }
        setReceiptData(read.bytes);
        setReceiptExtension(extension);
        // Must come before startRecognition, which replaces m_tacheCancelled and with it the only
        // way to reach the earlier run's flag.
        cancelRecognition();
        startRecognition(vendors, categories, manufacturers);
    });
}

// Sets a flag that the continuation tests before using the result; the scanner is not interrupted,
// its outcome is just dropped.
void ItemFormViewModel::cancelRecognition()
{
    if (m_tacheCancelled)
        *m_tacheCancelled = true;
}

// Needs m_receiptData to be set, as it is dereferenced without a test.
void ItemFormViewModel::startRecognition(const QList<Vendor*>& vendors, const QList<EquipmentCategory*>& categories,
    const QList<Manufacturer*>& manufacturers)
{
    // Each run has its own flag, shared by the member and the continuation: when a second import
    // follows a first, the first run's flag is true and the second's is false.
    auto cancelled = std::make_shared<bool>(false);
    m_tacheCancelled = cancelled;
    setIsScanning(true);
    setAvancementOCR(std::nullopt);

    QPointer<ItemFormViewModel> weakSelf(this);
    ReceiptProgress progress = [weakSelf](int done, int total) {
        // Posted to the application object, so the weak pointer is tested and used on the main
        // thread whichever thread reports progress, and a form already destroyed is skipped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weakSelf, done, total] {
                if (weakSelf)
                    weakSelf->setAvancementOCR(Avancement { done, total });
            },
            Qt::QueuedConnection);
    };
    ReceiptScanning& scanner = m_scanner ? *m_scanner : ReceiptScannerManager::shared();
    // The continuation takes the future rather than its value, so it also runs when recognition
    // failed; f.result() then rethrows the exception for the catch below.
    m_tacheOCR = scanner.recognize(*m_receiptData, m_receiptExtension.value_or(QString()), progress)
                     .then(this, [this, cancelled, vendors, categories, manufacturers](QFuture<ReceiptRecognition> f) {
                         if (!*cancelled) {
                             try {
                                 const ReceiptRecognition result = f.result();
                                 applyRecognition(result, vendors, categories, manufacturers);
                             } catch (...) {
                                 setErrorMessage(errorDescription(std::current_exception()));
                             }
                         }
                         setIsScanning(false);
                         setAvancementOCR(std::nullopt);
                     });
    notify(Field::TacheOCR);
}

// A date, amount, serial number or known category that was read replaces what the form holds,
// while manufacturer and vendor are filled only when empty. Absent suggestions change nothing.
void ItemFormViewModel::applyRecognition(const ReceiptRecognition& result, const QList<Vendor*>& vendors,
    const QList<EquipmentCategory*>& categories, const QList<Manufacturer*>& manufacturers)
{
    const ReceiptSuggestions& s = result.suggestions;
    setOcrText(result.text);
    if (s.purchaseDate)
        setPurchaseDate(*s.purchaseDate);
    if (s.amount)
        setPrice(s.amount);
    if (s.serialNumber)
        setSerialNumber(*s.serialNumber);
    if (!m_manufacturer) {
        QStringList names;
        names.reserve(manufacturers.size());
        for (const Manufacturer* m : manufacturers)
            names.append(m->name());
        // Searches the whole recognised text for a known manufacturer, then maps the name back to
        // its record; with duplicate names the first in the list wins.
        if (const auto name = ReceiptSuggestions::matchingName(result.text, names)) {
            const auto it = std::find_if(manufacturers.cbegin(), manufacturers.cend(),
                [&](const Manufacturer* m) { return m->name() == *name; });
            if (it != manufacturers.cend())
                setManufacturer(*it);
        }
    }
    if (s.categorySymbol) {
        const auto it = std::find_if(categories.cbegin(), categories.cend(),
            [&](const EquipmentCategory* c) { return c->symbol() == *s.categorySymbol; });
        if (it != categories.cend())
            setCategory(*it);
    }
    if (!m_vendor && s.vendor) {
        // Either name may contain the other, ignoring case: a vendor "Atelier Nord" matches a
        // receipt reading "ATELIER NORD SARL", and the reverse holds too. The first match in list
        // order is taken.
        const auto it = std::find_if(vendors.cbegin(), vendors.cend(), [&](const Vendor* v) {
            const QString name = v->companyName();
            return TextKit::localizedCaseInsensitiveContains(name, *s.vendor)
                || TextKit::localizedCaseInsensitiveContains(*s.vendor, name);
        });
        if (it != vendors.cend())
            setVendor(*it);
    }
}

// Ends a pending document choice with either a file or the panel's error; with no target draft
// waiting, it does nothing.
void ItemFormViewModel::attachDocument(const std::optional<QString>& filePath, const QString& importerError)
{
    if (!m_warrantyDocumentTargetID)
        return;
    const QUuid target = *m_warrantyDocumentTargetID;
    // Cleared before the outcome is known, so a failed choice also ends the request; the local
    // copy serves the read still to come.
    setWarrantyDocumentTargetID(std::nullopt);
    if (!filePath) {
        setErrorMessage(importerError);
        return;
    }
    const QString extension = QFileInfo(*filePath).suffix();
    readOffThread(*filePath).then(this, [this, target, extension](FileRead read) {
        if (read.error) {
            setErrorMessage(read.error);
            return;
        }
        // Copied only now, after the read, so edits made to the drafts meanwhile are kept; the id
        // finds the target even if its position changed.
        QList<WarrantyDraft> drafts = m_warrantyDrafts;
        const auto it
            = std::find_if(drafts.begin(), drafts.end(), [&](const WarrantyDraft& d) { return d.id == target; });
        if (it == drafts.end())
            return; // the draft was removed meanwhile
        it->setDocument(read.bytes, extension);
        setWarrantyDrafts(drafts);
    });
}
