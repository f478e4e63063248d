// The item editor on screen (offscreen), driven by its object names.
#include "TestFiles.h"
#include "design/DSColor.h"
#include "editor/ItemEditorView.h"
#include "integrations/ReceiptScanning.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/ItemEditorIdentifiers.h"
#include "store/AttachmentLimits.h"
#include "support/ReceiptDrawing.h"
#include "support/app/AppServicesFixture.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
namespace Id = ItemEditorIdentifiers;

// Drives ItemEditorView through its child widgets, found by object name, and checks what they show
// against what editor.form() holds. Dropped files are read after the drop returns, so those tests
// run the event loop until the receipt or the scanner call appears, and only then wait for
// scanning to end. Recognition is answered at once by SilentScanner where only the file's path
// through the editor matters. Each test builds its own services before the editor that uses them,
// so that they outlive it.
template <class T> T* findNamed(QWidget& root, const char* name)
{
    return root.findChild<T*>(QLatin1String(name));
}

// A drag of these files entering the widget (the editor or one of its fields), then dropped on
// it, as the platform delivers them: a drop reaches only a widget that accepted the drag's entry.
// `text` is what the drag carries besides, as file managers give. True when the drop was accepted.
bool dropFiles(QWidget& target, const QList<QUrl>& urls, const QString& text = QString())
{
    // Both events only point to this data, so it has to live until the second one has been
    // handled.
    QMimeData data;
    data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that a true result can only come from a handler that accepted the drop.
    drop.ignore();
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// Recognises nothing, at once: what the editor does with a file, without the engine.
class SilentScanner final : public ReceiptScanning
{
public:
    QFuture<ReceiptRecognition> recognize(const QByteArray& data, const QString& extension, ReceiptProgress) override
    {
        // Recorded before answering: a test that sees one entry knows that the file was read and
        // handed over.
        received.append({ data, extension });
        // The future is already finished and holds an empty recognition, so the form gets no text
        // and no suggestion from it.
        return QtFuture::makeReadyFuture(ReceiptRecognition {});
    }
    QList<std::pair<QByteArray, QString>> received;
};

// The warranty tabs shown, in order (gone ones are deleted on the next turn).
QStringList tabNames(QWidget& editor)
{
    // A widget removed with deleteLater remains a child until this event is delivered, and
    // findChildren would still list its tab.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    const QString prefix = QString::fromLatin1(ItemEditorIdentifiers::warrantyTabPrefix);
    for (QPushButton* button : editor.findChildren<QPushButton*>())
        if (button->objectName().startsWith(prefix))
            names.append(button->objectName());
    return names;
}

// A title alone makes the form dirty and savable, and clearing it brings the form back to its
// unchanged state.
TEST(ItemEditorView, UnsavedInputGoesFalseTrueFalseAndSavingCloses)
{
    AppServicesFixture app;
    int closed = 0;
    ItemEditorView editor(app.services, std::nullopt, [&] { ++closed; });
    QSignalSpy dirty(&editor, &ItemEditorView::unsavedInputChanged);
    auto* title = findNamed<QLineEdit>(editor, Id::title);
    auto* save = findNamed<QPushButton>(editor, Id::save);
    ASSERT_TRUE(title && save);
    EXPECT_EQ(findNamed<QLabel>(editor, Id::navigationTitle)->text(), QStringLiteral("Nouvel équipement"));
    EXPECT_FALSE(editor.hasUnsavedInput());
    EXPECT_FALSE(save->isEnabled());

    QTest::keyClicks(title, QStringLiteral("Perceuse"));
    EXPECT_TRUE(editor.hasUnsavedInput());
    EXPECT_TRUE(save->isEnabled());
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Delete);
    EXPECT_FALSE(editor.hasUnsavedInput());
    // Eight letters were typed and then deleted, yet only two signals came: the signal marks a
    // change of state, not each edit.
    ASSERT_EQ(dirty.count(), 2);
    EXPECT_TRUE(dirty.at(0).first().toBool());
    EXPECT_FALSE(dirty.at(1).first().toBool());

    // The title is typed again because the form was just emptied, and an untitled new item cannot
    // be saved.
    QTest::keyClicks(title, QStringLiteral("Perceuse"));
    QTest::mouseClick(save, Qt::LeftButton);
    // The callback runs within the click, once, so no event loop turn is needed before checking
    // the stored item.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app.services.context->fetch<WarrantyItem>().size(), 1);
}

// Three tabs are present from the start, while the legal one exists only as long as the form holds
// a legal draft.
TEST(ItemEditorView, TheLegalTabComesAndGoesWithItsDraft)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    const QString prefix = QString::fromLatin1(Id::warrantyTabPrefix);
    EXPECT_EQ(tabNames(editor), (QStringList { prefix + "Fabricant", prefix + "Vendeur", prefix + "Extension" }));
    editor.form().addWarrantyDraft(WarrantyKind::legal);
    // The new draft is last in the form's list but its tab comes first, so tab order does not
    // follow draft order.
    EXPECT_EQ(tabNames(editor).first(), prefix + QString::fromUtf8("Légale"));
    editor.form().removeWarrantyDraft(editor.form().warrantyDrafts().last().id);
    EXPECT_EQ(tabNames(editor).size(), 3);
}

// The selected tab is on the accent fill, the others are not, in light and in dark.
TEST(ItemEditorView, TheSelectedWarrantyTabStandsOutInBothAppearances)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    editor.resize(760, 760);
    editor.show();
    // Only the roles set below change. The others, including any the accent may be taken from,
    // keep the values of the current palette.
    QPalette dark = editor.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    for (const QPalette& appearance : { editor.palette(), dark }) {
        editor.setPalette(appearance);
        // Lets the widgets handle the palette change before their pixels are read.
        QCoreApplication::processEvents();
        const QStringList tabs = tabNames(editor);
        ASSERT_EQ(tabs.size(), 3);
        for (const QString& name : tabs) {
            auto* tab = editor.findChild<QPushButton*>(name);
            // A point near the left edge at mid-height reads the button's fill rather than its
            // label.
            const QColor fill = tab->grab().toImage().pixelColor(4, tab->height() / 2);
            // The accent is computed from the tab's own palette, so the expected colour follows
            // the appearance being tested. rgb() leaves alpha out of the comparison.
            if (tab->isChecked())
                EXPECT_EQ(fill.rgb(), dsAccent(tab->palette()).rgb()) << name.toStdString();
            else
                EXPECT_NE(fill.rgb(), dsAccent(tab->palette()).rgb()) << name.toStdString();
        }
        // Also proves that the equality branch above ran: without a checked tab, the loop would
        // only have tested inequalities.
        EXPECT_TRUE(editor.findChild<QPushButton*>(tabs.first())->isChecked());
    }
}

// The editor's narrowest window with all four warranty tabs: every tab keeps its whole label and
// stays inside its parents and the visible width, so nothing is cut off or scrolls sideways.
TEST(ItemEditorView, FourWarrantyTabsFitANarrowWindow)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    // The legal draft brings the fourth tab, which makes this the widest row.
    editor.form().addWarrantyDraft(WarrantyKind::legal);
    editor.resize(640, 760);
    editor.show();
    const QStringList tabs = tabNames(editor);
    ASSERT_EQ(tabs.size(), 4);
    // Lets the layout settle at the new width, otherwise the geometry read below could be stale.
    QCoreApplication::processEvents();
    const auto* scroll = editor.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll && scroll->widget());
    // Content wider than the viewport would have to scroll sideways to be seen.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    for (const QString& name : tabs) {
        const auto* tab = editor.findChild<QPushButton*>(name);
        // A button narrower than its size hint has no room for its full label.
        EXPECT_GE(tab->width(), tab->sizeHint().width()) << name.toStdString();
        // Each geometry is relative to the direct parent, so every level is checked on the way up:
        // a container that is too narrow would clip the tab even if the tab fits its own parent.
        // The walk ends at the scrolled widget, so the tabs have to stay somewhere inside it.
        for (const QWidget* widget = tab; widget != scroll->widget(); widget = widget->parentWidget())
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
                << name.toStdString() << " in " << widget->parentWidget()->metaObject()->className();
    }
}

TEST(ItemEditorView, ProgressTextsFollowTheRecognition)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    auto* progress = findNamed<QLabel>(editor, Id::receiptProgress);
    // The state is set on the form directly, without a file or a scanner. The label follows at
    // once, with no event loop turn in between.
    editor.form().setIsScanning(true);
    EXPECT_EQ(progress->text(), QString::fromUtf8("Analyse OCR…"));
    // The first number counts finished pages, so with 1 of 3 done the page being read is the
    // second.
    editor.form().setAvancementOCR(ItemFormViewModel::Avancement { 1, 3 });
    EXPECT_EQ(progress->text(), QStringLiteral("Page 2 sur 3"));
    // With a single page a page number would tell nothing, so the general text stays.
    editor.form().setAvancementOCR(ItemFormViewModel::Avancement { 0, 1 });
    EXPECT_EQ(progress->text(), QString::fromUtf8("Analyse OCR…"));
}

TEST(ItemEditorView, ADroppedFileBecomesTheReceiptAndTooLargeIsRefused)
{
    AppServicesFixture app;
    QTemporaryDir dir;
    ItemEditorView editor(app.services, std::nullopt, {});
    // The drop is accepted even for the file that is refused later: its size plays no part in the
    // answer to the drag.
    const auto drop = [&](const QString& path) { EXPECT_TRUE(dropFiles(editor, { QUrl::fromLocalFile(path) })); };
    const QString big = dir.filePath(QStringLiteral("big.pdf"));
    {
        // The inner block closes the file before it is dropped, so the editor reads its final
        // content.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Extending the file sets its size to one byte over the limit without building that much
        // data in memory.
        file.resize(AttachmentLimits::maximumBytes + 1);
    }
    drop(big);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.alerts().size() == 1; })); // the "Erreur" alert
    EXPECT_FALSE(editor.form().receiptData().has_value());

    const QString ticket = dir.filePath(QStringLiteral("ticket.png"));
    {
        QFile file(ticket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ReceiptDrawing::png());
    }
    drop(ticket);
    // This wait has to come first: scanning is still false until the file has been read, so
    // waiting only for its end could succeed before anything had started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.form().receiptData().has_value(); }, 10000));
    // No scanner was set on this form, so the drawn receipt goes through real recognition, hence
    // the long limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.form().isScanning(); }, 60000));
    EXPECT_EQ(editor.form().serialNumber(), QStringLiteral("XK12345B"));
    // The suggestion has to reach the visible field as well as the form.
    EXPECT_EQ(findNamed<QLineEdit>(editor, Id::serialNumber)->text(), QStringLiteral("XK12345B"));
    EXPECT_TRUE(editor.hasUnsavedInput());
}

TEST(ItemEditorView, OnlyTheFirstDroppedFileBecomesTheReceiptEvenWhenADraftAskedForADocument)
{
    AppServicesFixture app;
    QTemporaryDir dir;
    // The form is handed a plain pointer, so the scanner is declared before the editor and
    // destroyed after it.
    SilentScanner scanner;
    ItemEditorView editor(app.services, std::nullopt, {});
    editor.form().setReceiptScanner(&scanner);
    // A draft's document was asked for and its panel cancelled.
    QTest::mouseClick(findNamed<QPushButton>(editor, Id::warrantyDocument), Qt::LeftButton);

    // A drag without files is refused on entry, so no drop follows.
    EXPECT_FALSE(dropFiles(editor, {}));
    const QString first
        = writeTestFile(dir, QStringLiteral("ticket.png"), ReceiptDrawing::png({ QStringLiteral("TICKET") }));
    // The second file has another extension, which lets the checks below tell which of the two was
    // taken.
    const QString second = writeTestFile(dir, QStringLiteral("garantie.pdf"), QByteArrayLiteral("%PDF-1.4"));
    // Accepted at once, before the file is read.
    EXPECT_TRUE(dropFiles(editor, { QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) }));
    // Nothing is stored yet, because the event loop has not run since the drop.
    EXPECT_FALSE(editor.form().receiptData().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanner.received.size() == 1; }));
    EXPECT_EQ(scanner.received.first().second, QStringLiteral("png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.form().isScanning(); }));
    EXPECT_EQ(editor.form().receiptExtension(), QStringLiteral("png"));
    // The click above asked for a document for a draft, but a drop on the editor goes to the
    // receipt all the same.
    EXPECT_FALSE(editor.form().warrantyDrafts().first().documentData.has_value());
}
// The notes, the recognised text and the one-line fields would write the file's address into their
// text: a file dropped on any of them becomes the receipt, the text stays as typed.
TEST(ItemEditorView, AFileDroppedOnATextFieldBecomesTheReceipt)
{
    AppServicesFixture app;
    QTemporaryDir dir;
    const QString ticket
        = writeTestFile(dir, QStringLiteral("ticket.png"), ReceiptDrawing::png({ QStringLiteral("TICKET") }));
    const QUrl url = QUrl::fromLocalFile(ticket);
    // The last two cases carry the address as text too, which a text field would insert by its
    // default handling. The first two carry only the file.
    const struct {
        const char* name;
        const char* field;
        QString carriedText;
    } cases[] = {
        { "the notes", Id::notes, {} },
        { "the recognised text", Id::ocrText, {} },
        { "the title, with text in the drag", Id::title, url.toString() },
        { "the notes, with text in the drag", Id::notes, url.toString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scanner and a new editor for each case, so that one recorded call means this
        // case's drop and the fields start empty.
        SilentScanner scanner;
        ItemEditorView editor(app.services, std::nullopt, {});
        editor.form().setReceiptScanner(&scanner);
        // Looked up as a plain QWidget because the cases mix one-line fields and text views.
        QWidget* field = findNamed<QWidget>(editor, c.field);
        ASSERT_NE(field, nullptr);
        // Text views take drops on their viewport.
        if (auto* text = qobject_cast<QPlainTextEdit*>(field))
            field = text->viewport();
        EXPECT_TRUE(dropFiles(*field, { url }, c.carriedText));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scanner.received.size() == 1; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.form().isScanning(); }));
        EXPECT_EQ(editor.form().receiptExtension(), QStringLiteral("png"));
        // All three texts are checked whichever field was the target, so an address that lands in
        // another field is caught too.
        EXPECT_FALSE(editor.form().notes().contains(QStringLiteral("file:")));
        EXPECT_FALSE(editor.form().ocrText().contains(QStringLiteral("file:")));
        EXPECT_FALSE(editor.form().title().contains(QStringLiteral("file:")));
    }
    // Text alone still goes into the field.
    ItemEditorView editor(app.services, std::nullopt, {});
    auto* notes = findNamed<QPlainTextEdit>(editor, Id::notes);
    QMimeData words;
    words.setText(QStringLiteral("Garantie"));
    // These events are sent by hand because dropFiles always sets a list of files, and this drag
    // must carry words only.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notes->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notes->viewport(), &drop);
    // The words reach the form through the field's normal editing, and no import is started.
    EXPECT_EQ(editor.form().notes(), QStringLiteral("Garantie"));
    EXPECT_FALSE(editor.form().receiptData().has_value());
}
} // namespace

// "Achat", "Équipement", "Cycle de vie" and "Fabricant & SAV" are separate sections whose labels
// differ in width ("Valeur de remplacement", "État"): their fields still start on one line.
TEST(ItemEditorView, TheSectionsFieldsStartInOneColumn)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    editor.resize(640, 1600);
    editor.show();
    QCoreApplication::processEvents();
    // Left edges in the editor's coordinates. A field's own x is relative to its section, so the
    // values could not be compared without mapTo.
    QList<int> starts;
    for (const char* field :
        { Id::purchaseDate, Id::currency, Id::title, Id::category, Id::lifecycle, Id::manufacturer })
        starts.append(findNamed<QWidget>(editor, field)->mapTo(&editor, QPoint(0, 0)).x());
    // Parentheses matter here: they build six copies of the first position, where braces would
    // build a list of two numbers.
    EXPECT_EQ(starts, QList<int>(starts.size(), starts.first()));
}
