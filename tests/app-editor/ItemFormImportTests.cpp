// Receipt and document imports of the form: guarded reads, recognition progress, cancellation, suggestions.
#include "EditorFixture.h"

#include "integrations/ReceiptScannerManager.h"
#include "store/AttachmentLimits.h"
#include "support/ReceiptDrawing.h"

#include <QFile>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Answers each recognition when the test says so, and reports progress on demand.
class ScriptedScanner final : public ReceiptScanning
{
public:
    // One recognition in progress: what the form passed in, and the two ways to answer it.
    // QPromise cannot be copied, so the call and the method that created it share it.
    struct Call {
        QByteArray data;
        QString extension;
        ReceiptProgress progress;
        std::shared_ptr<QPromise<ReceiptRecognition>> promise;
    };
    QFuture<ReceiptRecognition> recognize(
        const QByteArray& data, const QString& fileExtension, ReceiptProgress progress) override
    {
        auto promise = std::make_shared<QPromise<ReceiptRecognition>>();
        // Marks the future as running before the form receives it. It stays unfinished until
        // finish() is called.
        promise->start();
        calls.append({ data, fileExtension, std::move(progress), promise });
        return promise->future();
    }
    // Calls are numbered from 0 in the order the form made them, and may be answered in another
    // order. The index must exist, so tests first check or wait for the call. The result goes in
    // before finish(), since a finished future takes no more results.
    void finish(int call, const ReceiptRecognition& result)
    {
        calls[call].promise->addResult(result);
        calls[call].promise->finish();
    }
    QList<Call> calls;
};

class ItemFormImport : public EditorFixture
{
protected:
    // The file is closed on return, so its bytes are on disk before an import reads it. The name
    // matters because its extension is passed on to the scanner. A failure is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The scanner is set before anything is imported, and load with a null item gives a form for a
    // new one. The form uses the fixture's scanner without owning it. As a member it outlives the
    // forms, which are local to the tests.
    std::unique_ptr<ItemFormViewModel> scriptedForm()
    {
        auto form = newForm();
        form->setReceiptScanner(&scanner);
        form->load(nullptr, {}, {}, {}, {}, QString());
        return form;
    }
    // Runs the event loop while it waits, so work that has to continue on this thread can do so; a
    // blocking wait would stop it. The future of an import ends once the file is stored and
    // recognition has started, not when the text is there. On a timeout ASSERT leaves only this
    // helper, and the test goes on.
    static void wait(QFuture<void> future)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    }

    QTemporaryDir dir;
    ScriptedScanner scanner;
};

TEST_F(ItemFormImport, ProgressReachesTheFormAndTheResultIsAppliedInOrder)
{
    // One name is the beginning of the other, so a text with "APPLE CARE" matches both.
    auto* apple = manufacturer(QStringLiteral("Apple"));
    auto* appleCare = manufacturer(QStringLiteral("Apple Care"));
    auto* tv = category(QStringLiteral("Image"), QStringLiteral("tv"));
    auto* computers = category(QStringLiteral("Informatique"), QStringLiteral("desktopcomputer"));
    auto* darty = vendor(QStringLiteral("Darty"));
    auto form = scriptedForm();
    // The category, serial number and text are set beforehand to show that a recognition replaces
    // them.
    form->setCategory(tv);
    form->setSerialNumber(QStringLiteral("typed by the user"));
    form->setOcrText(QStringLiteral("typed notes"));

    wait(form->importReceipt(
        write(QStringLiteral("ticket.JPG"), "bytes"), { darty }, { tv, computers }, { apple, appleCare }));
    ASSERT_EQ(scanner.calls.size(), 1);
    EXPECT_EQ(scanner.calls[0].extension, QStringLiteral("JPG"));
    EXPECT_EQ(form->receiptData(), QByteArray("bytes"));
    // The receipt is already stored while recognition is still open. There is no progress to show
    // until the scanner reports some.
    EXPECT_TRUE(form->isScanning());
    EXPECT_FALSE(form->avancementOCR().has_value());

    scanner.calls[0].progress(1, 3);
    // Progress reaches the form through the event loop, so it cannot be checked right after the
    // call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->avancementOCR().has_value(); }));
    EXPECT_EQ(form->avancementOCR()->fait, 1);
    EXPECT_EQ(form->avancementOCR()->total, 3);

    ReceiptRecognition result;
    result.text = QStringLiteral("APPLE CARE chez DARTY");
    result.suggestions.purchaseDate = paris(2025, 3, 12, 0);
    result.suggestions.amount = 99.5;
    result.suggestions.serialNumber = QStringLiteral("XK12345B");
    result.suggestions.categorySymbol = QStringLiteral("desktopcomputer");
    result.suggestions.vendor = QStringLiteral("darty paris");
    scanner.finish(0, result);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isScanning(); }));
    // Progress is cleared with the end of scanning, so an old page count does not stay for the
    // next import.
    EXPECT_FALSE(form->avancementOCR().has_value());
    EXPECT_EQ(form->ocrText(), result.text);
    EXPECT_EQ(form->purchaseDate(), paris(2025, 3, 12, 0));
    EXPECT_EQ(form->price(), 99.5);
    EXPECT_EQ(form->serialNumber(), QStringLiteral("XK12345B"));
    EXPECT_EQ(form->manufacturer(), appleCare); // the longest whole-word name
    EXPECT_EQ(form->category(), computers);
    EXPECT_EQ(form->vendor(), darty); // contained in the suggested text, other case
    EXPECT_EQ(form->errorMessage(), std::nullopt);
}

// A maker or shop already chosen wins over the receipt. A category can be replaced, but only by
// one of those offered.
TEST_F(ItemFormImport, ChosenManufacturerAndVendorStayAndAnUnknownSymbolKeepsTheCategory)
{
    auto* chosenMaker = manufacturer(QStringLiteral("Miele"));
    auto* chosenShop = vendor(QStringLiteral("Fnac"));
    auto* kitchen = category(QStringLiteral("Cuisine"), QStringLiteral("washer"));
    auto form = scriptedForm();
    form->setManufacturer(chosenMaker);
    form->setVendor(chosenShop);
    form->setCategory(kitchen);
    // The lists offer Darty and Bosch, both named in the text, so only the earlier choice keeps
    // them out of the form.
    wait(form->importReceipt(write(QStringLiteral("a.png"), "x"), { vendor(QStringLiteral("Darty")) }, { kitchen },
        { manufacturer(QStringLiteral("Bosch")) }));
    ReceiptRecognition result;
    result.text = QStringLiteral("BOSCH DARTY");
    result.suggestions.vendor = QStringLiteral("DARTY");
    // No offered category has this symbol, so the current one is kept instead of being cleared.
    result.suggestions.categorySymbol = QStringLiteral("car");
    scanner.finish(0, result);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isScanning(); }));
    EXPECT_EQ(form->manufacturer(), chosenMaker);
    EXPECT_EQ(form->vendor(), chosenShop);
    EXPECT_EQ(form->category(), kitchen);
}

// Only the newest receipt's text and suggestions reach the form; the first one's failure is not shown.
TEST_F(ItemFormImport, ASecondReceiptCancelsTheFirstRecognition)
{
    auto form = scriptedForm();
    wait(form->importReceipt(write(QStringLiteral("one.png"), "first"), {}, {}, {}));
    wait(form->importReceipt(write(QStringLiteral("two.png"), "second"), {}, {}, {}));
    // Both recognitions were started and neither is answered, so the test decides which one ends
    // first.
    ASSERT_EQ(scanner.calls.size(), 2);

    ReceiptRecognition second;
    second.text = QStringLiteral("second text");
    // The newer one is answered first, so the older result arrives last and would overwrite it if
    // it were still applied.
    scanner.finish(1, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ocrText() == QStringLiteral("second text"); }));

    ReceiptRecognition first;
    first.text = QStringLiteral("first text");
    first.suggestions.amount = 12.0;
    scanner.finish(0, first);
    // Nothing visible should happen, so there is no condition to wait for: the late result just
    // gets some time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(form->ocrText(), QStringLiteral("second text"));
    // The amount came only with the first recognition, so a price here would mean that its
    // suggestions got through.
    EXPECT_EQ(form->price(), std::nullopt);
    EXPECT_EQ(form->receiptData(), QByteArray("second"));
}

TEST_F(ItemFormImport, TheSizeLimitIsTwentyMebibytes)
{
    auto form = scriptedForm();
    // The limit is inclusive: a file of exactly the maximum size is stored and sent to
    // recognition.
    wait(form->importReceipt(
        write(QStringLiteral("exact.pdf"), QByteArray(AttachmentLimits::maximumBytes, '%')), {}, {}, {}));
    EXPECT_EQ(form->receiptData()->size(), AttachmentLimits::maximumBytes);
    EXPECT_EQ(form->errorMessage(), std::nullopt);

    // One byte more is refused, and the import still finishes, with an error message that names
    // the limit.
    wait(form->importReceipt(
        write(QStringLiteral("big.pdf"), QByteArray(AttachmentLimits::maximumBytes + 1, '%')), {}, {}, {}));
    ASSERT_TRUE(form->errorMessage().has_value());
    EXPECT_TRUE(form->errorMessage()->contains(AttachmentLimits::localizedMaximum()))
        << form->errorMessage()->toStdString();
    EXPECT_EQ(form->receiptData()->size(), AttachmentLimits::maximumBytes); // the previous receipt stays
    EXPECT_EQ(scanner.calls.size(), 1); // no recognition for the refused file
}

TEST_F(ItemFormImport, DocumentsGoToTheDraftThatAskedForThem)
{
    auto form = scriptedForm();
    // The path leads to no file, yet no error appears: without a target the method returns before
    // it tries to read.
    form->attachDocument(std::nullopt, QStringLiteral("refused by the importer"));
    EXPECT_EQ(form->errorMessage(), std::nullopt); // no target: nothing at all

    const QUuid target = form->warrantyDrafts().first().id;
    form->setWarrantyDocumentTargetID(target);
    form->attachDocument(write(QStringLiteral("garantie.pdf"), "%PDF guarantee"));
    // The target is used up as soon as the import starts, before the file is read, so a later
    // document needs a new target.
    EXPECT_EQ(form->warrantyDocumentTargetID(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->warrantyDrafts().first().documentData.has_value(); }));
    EXPECT_EQ(form->warrantyDrafts().first().documentFileExtension, QStringLiteral("pdf"));
    EXPECT_TRUE(form->hasUnsavedChanges());

    // A draft removed before its document was read simply drops it.
    form->addWarrantyDraft(WarrantyKind::seller);
    const QUuid removed = form->warrantyDrafts().last().id;
    form->setWarrantyDocumentTargetID(removed);
    // The draft is removed before the event loop runs again, so the document that was read no
    // longer finds its id.
    form->attachDocument(write(QStringLiteral("seller.pdf"), "%PDF"));
    form->removeWarrantyDraft(removed);
    // attachDocument gives no future to wait for, and success leaves no trace, so a fixed time has
    // to do.
    QTest::qWait(100);
    EXPECT_EQ(form->warrantyDrafts().size(), 1);
    EXPECT_EQ(form->errorMessage(), std::nullopt);
}

// Reuses the file and wait helpers, but its tests call newForm instead of scriptedForm, so the
// form keeps its own scanner and recognises real images.
class ItemFormRealRecognition : public ItemFormImport
{
};

TEST_F(ItemFormRealRecognition, APhotographedReceiptFillsTheForm)
{
    auto* computers = category(QStringLiteral("Informatique"), QStringLiteral("desktopcomputer"));
    auto* shop = vendor(QStringLiteral("Boulanger"));
    auto form = newForm();
    form->load(nullptr, {}, {}, {}, {}, QString());
    QList<std::pair<int, int>> reports;
    // Progress is also cleared through this signal. Only changes that leave a value are recorded,
    // so the clearing adds no entry.
    QObject::connect(form.get(), &ItemFormViewModel::changed, form.get(), [&](ItemFormViewModel::Field f) {
        if (f == ItemFormViewModel::Field::AvancementOCR && form->avancementOCR())
            reports.append({ form->avancementOCR()->fait, form->avancementOCR()->total });
    });
    wait(form->importReceipt(write(QStringLiteral("ticket.png"), ReceiptDrawing::png()), { shop }, { computers }, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isScanning(); }, 60000));
    // The total is announced with 0 pages done before the first page is read, so one page gives
    // two reports.
    EXPECT_EQ(reports, (QList<std::pair<int, int>> { { 0, 1 }, { 1, 1 } }));
    // The recognised text is printed on failure, which shows whether the reading or the extraction
    // went wrong.
    EXPECT_EQ(form->serialNumber(), QStringLiteral("XK12345B")) << form->ocrText().toStdString();
    EXPECT_EQ(form->price(), 1234.56);
    EXPECT_EQ(form->purchaseDate().date(), QDate(2025, 3, 12));
    EXPECT_EQ(form->category(), computers);
    EXPECT_EQ(form->vendor(), shop);
}

TEST_F(ItemFormRealRecognition, AThreePagePdfReportsEveryPageAndACancelledOneAppliesNothing)
{
    auto form = newForm();
    form->load(nullptr, {}, {}, {}, {}, QString());
    QList<std::pair<int, int>> reports;
    QObject::connect(form.get(), &ItemFormViewModel::changed, form.get(), [&](ItemFormViewModel::Field f) {
        if (f == ItemFormViewModel::Field::AvancementOCR && form->avancementOCR())
            reports.append({ form->avancementOCR()->fait, form->avancementOCR()->total });
    });
    // The middle page is blank: it must count in the progress and must not stop the pages after
    // it.
    const QByteArray pdf = ReceiptDrawing::pdf({ ReceiptDrawing::lines(), {}, { QStringLiteral("Merci") } });
    wait(form->importReceipt(write(QStringLiteral("facture.pdf"), pdf), {}, {}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isScanning(); }, 60000));
    // Three pages give four reports, the first with none done.
    EXPECT_EQ(reports, (QList<std::pair<int, int>> { { 0, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    // This word is only on the last page and the serial number comes from the first, so text from
    // both ends of the document is kept.
    EXPECT_TRUE(form->ocrText().contains(QStringLiteral("Merci"))) << form->ocrText().toStdString();
    EXPECT_EQ(form->serialNumber(), QStringLiteral("XK12345B"));

    // The editor closes while a recognition runs: nothing is applied afterwards.
    // Cancelled the moment it starts: a small image is recognised faster than a test can poll.
    const QString before = form->ocrText();
    // The signal is handled directly, inside the import, so the cancellation comes before any
    // result can be applied.
    const auto cancelOnStart
        = QObject::connect(form.get(), &ItemFormViewModel::changed, form.get(), [&](ItemFormViewModel::Field f) {
              if (f == ItemFormViewModel::Field::TacheOCR)
                  form->cancelRecognition();
          });
    wait(form->importReceipt(
        write(QStringLiteral("autre.png"), ReceiptDrawing::png({ QStringLiteral("Total 5") })), {}, {}, {}));
    // Disconnected before the checks, so later changes of this field no longer call
    // cancelRecognition.
    QObject::disconnect(cancelOnStart);
    // Waiting for the cancelled task to end makes the checks below meaningful: a result that was
    // still to be applied would be there by then.
    QFuture<void> running = form->tacheOCR();
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.isFinished(); }, 60000));
    EXPECT_EQ(form->ocrText(), before);
    // The price still comes from the PDF. The cancelled image showed a total of 5, which would
    // have replaced it.
    EXPECT_EQ(form->price(), 1234.56);
    EXPECT_FALSE(form->isScanning());
}
} // namespace
