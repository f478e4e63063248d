/*
 * Shows a stored document in a window-modal dialog, with its recognised text beside it when there
 * is one. The constructor builds the frame and calls makeDocumentPane(), which picks PDF view,
 * image or placeholder and records the choice in m_shown. makeTextPane() runs only for a given
 * text; it sets m_text before it connects the search field to highlight(), which relies on that
 * pointer. Each edit of the search recomputes m_highlights through matches() and replaces the
 * coloured ranges, without touching the text itself.
 */
#include "detail/DocumentPreviewView.h"

#include "design/DSContentUnavailable.h"
#include "detail/DetailIdentifiers.h"
#include "shell/AppStrings.h"
#include "store/ImageDownscaling.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

namespace
{
constexpr int defaultPadding = 16;

// The image at its own pixel size, scaled to fit the pane with its aspect ratio kept.
class FittedImage : public QWidget
{
public:
    FittedImage(QImage image, QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect area = rect().adjusted(defaultPadding, defaultPadding, -defaultPadding, -defaultPadding);
        if (area.isEmpty() || m_image.isNull())
            return;
        // Keeps the ratio and also enlarges: in an area of 500 x 500, images of 2000 x 1000 and of
        // 100 x 50 both become 500 x 250.
        const QSize fitted = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(area.center());
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
    }

private:
    QImage m_image;
};
} // namespace

DocumentPreviewView::DocumentPreviewView(const std::optional<QByteArray>& data,
    const std::optional<QString>& fileExtension, const std::optional<QString>& ocrText, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(DetailIds::preview);
    setWindowTitle(appText("Aperçu du document"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(720, 500);
    resize(1000, 700);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(appText("Aperçu du document"), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* close = new QPushButton(appText("Fermer"), this);
    close->setObjectName(DetailIds::previewClose);
    // Otherwise the dialog would make this its default button, and Enter in the search field would
    // close the sheet.
    close->setAutoDefault(false);
    // Escape closes the sheet through QDialog::reject(), as the button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(makeDocumentPane(data, fileExtension));
    // Tested for presence, not content: a recognised text that is empty still gets its pane.
    if (ocrText) {
        split->addWidget(makeTextPane(*ocrText));
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
    }
    layout->addWidget(split, 1);
}

QWidget* DocumentPreviewView::makeDocumentPane(
    const std::optional<QByteArray>& data, const std::optional<QString>& fileExtension)
{
    QWidget* pane = nullptr;
    // Without an extension the bytes go to the image branch, even if they hold a PDF.
    if (data && fileExtension && fileExtension->toLower() == QLatin1String("pdf")) {
        auto* view = new QPdfView(this);
        view->setObjectName(DetailIds::previewPdf);
        // The sheet's, not the view's: a document deleted by the view's own destructor closes
        // itself into that half-destroyed view.
        auto* document = new QPdfDocument(this);
        // The document reads from this device without owning it, so the buffer has to live as long
        // as the document. As its child it is deleted after the document's own destructor has
        // closed the file. setData() comes before open() because QBuffer takes no new data while
        // open.
        auto* buffer = new QBuffer(document);
        buffer->setData(*data);
        buffer->open(QIODevice::ReadOnly);
        document->load(buffer);
        view->setDocument(document);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitInView);
        m_shown = Shown::pdf;
        pane = view;
    } else if (const auto image
        = data ? ImageDownscaling::preview(*data, ImageDownscaling::previewMaximumSide) : std::nullopt) {
        pane = new FittedImage(*image, this);
        pane->setObjectName(DetailIds::previewImage);
        m_shown = Shown::image;
    } else {
        // Reached without data as well as with bytes that preview() gives no image for.
        pane = new DSContentUnavailable(QStringLiteral("doc"), appText("Document indisponible"), QString(), this);
        pane->setObjectName(DetailIds::previewUnavailable);
        m_shown = Shown::unavailable;
    }
    pane->setMinimumWidth(400);
    return pane;
}

QWidget* DocumentPreviewView::makeTextPane(const QString& text)
{
    auto* pane = new QWidget(this);
    pane->setMinimumWidth(240);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    auto* search = new QLineEdit(pane);
    search->setObjectName(DetailIds::previewSearch);
    search->setPlaceholderText(appText("Rechercher dans l’OCR"));
    search->setClearButtonEnabled(true);
    m_text = new QPlainTextEdit(pane);
    m_text->setObjectName(DetailIds::previewText);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setPlainText(text);
    layout->addWidget(search);
    layout->addWidget(m_text, 1);
    connect(search, &QLineEdit::textChanged, this, &DocumentPreviewView::highlight);
    return pane;
}

QList<std::pair<qsizetype, qsizetype>> DocumentPreviewView::matches(const QString& text, const QString& search)
{
    QList<std::pair<qsizetype, qsizetype>> found;
    if (search.isEmpty())
        return found;
    // Qt's case-insensitive search folds case only, whatever the locale: accents must match.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(search, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        found.append({ at, search.size() });
        // Continues behind the match, so matches do not overlap: "aa" in "aaa" gives (0, 2) alone,
        // as the search resumes at 2. An empty search is turned away above because it would match
        // without ever advancing.
        from = at + search.size();
    }
    return found;
}

void DocumentPreviewView::highlight(const QString& search)
{
    // Searches the widget's text, not the string first passed in, since the offsets serve as
    // cursor positions: a line end of two characters in the source is one position in the
    // document.
    m_highlights = matches(m_text->toPlainText(), search);
    QList<QTextEdit::ExtraSelection> selections;
    for (const auto& [start, length] : m_highlights) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_text->document());
        selection.cursor.setPosition(int(start));
        // KeepAnchor stretches the selection from the start: the match (3, 2) covers positions 3
        // to 5.
        selection.cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
        selection.format.setBackground(Qt::yellow);
        // Dark ink on the yellow, whatever the palette.
        selection.format.setForeground(Qt::black);
        selections.append(selection);
    }
    // Replaces the previous set as a whole, so an empty search, which has no matches, removes the
    // colouring.
    m_text->setExtraSelections(selections);
}
