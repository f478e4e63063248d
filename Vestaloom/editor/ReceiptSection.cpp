/*
 * Draws the form's receipt state as a row of controls above a collapsible text editor. The
 * constructor builds and wires the widgets once, then refresh() copies the form's current state
 * into them and can run again after a change made elsewhere. Typed text goes the other way,
 * straight into the form, and refresh() silences the editor while writing so that the two
 * directions don't feed each other. The button only emits a signal; no file is opened here.
 */
#include "editor/ReceiptSection.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "editor/ItemEditorTexts.h"
#include "editor/ItemEditorWidgets.h"
#include "editor/ItemFormViewModel.h"
#include "shell/ItemEditorIdentifiers.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ReceiptSection::ReceiptSection(ItemFormViewModel& form, QWidget* parent)
    : DSFormSection(QString::fromUtf8("Facture / reçu"), parent)
    , m_form(form)
    , m_bar(new QProgressBar)
    , m_progress(ItemEditorWidgets::plainLabel(QString(), nullptr))
    , m_attached(new QWidget)
    , m_disclosure(new QToolButton)
    , m_ocrText(new QPlainTextEdit)
{
    auto* band = new QWidget;
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* choose = new QPushButton(QString::fromUtf8("Choisir un PDF ou une image…"), band);
    choose->setObjectName(QLatin1String(ItemEditorIdentifiers::chooseReceipt));
    choose->setAccessibleName(choose->text());
    row->addWidget(choose);
    m_bar->setObjectName(QLatin1String(ItemEditorIdentifiers::receiptProgressBar));
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(12);
    row->addWidget(m_bar);
    m_progress->setObjectName(QLatin1String(ItemEditorIdentifiers::receiptProgress));
    row->addWidget(m_progress);
    m_attached->setObjectName(QLatin1String(ItemEditorIdentifiers::receiptAttached));
    auto* attached = new QHBoxLayout(m_attached);
    attached->setContentsMargins(0, 0, 0, 0);
    attached->setSpacing(4);
    attached->addWidget(new DSSymbolView(QStringLiteral("checkmark.circle"), 14, &dsInkSecondary, m_attached));
    attached->addWidget(new DSText(QStringLiteral("Document joint"), &DSFont::body, &dsInkSecondary, m_attached));
    row->addWidget(m_attached);
    row->addStretch();
    // Widgets added to row get band as their parent here, since row had no parent widget before.
    // This comes before refresh() shows any of them: a widget shown without a parent opens as a
    // window of its own.
    layout->addLayout(row);

    // "Texte OCR": collapsed at first.
    m_disclosure->setObjectName(QLatin1String(ItemEditorIdentifiers::ocrDisclosure));
    m_disclosure->setText(QStringLiteral("Texte OCR"));
    m_disclosure->setCheckable(true);
    m_disclosure->setChecked(false);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setArrowType(Qt::RightArrow);
    layout->addWidget(m_disclosure, 0, Qt::AlignLeft);
    m_ocrText->setObjectName(QLatin1String(ItemEditorIdentifiers::ocrText));
    m_ocrText->setAccessibleName(QStringLiteral("Texte OCR"));
    m_ocrText->setMinimumHeight(100);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(DSFont::style(DSTextStyle::caption).pointSizeF());
    m_ocrText->setFont(mono);
    m_ocrText->setVisible(false);
    layout->addWidget(m_ocrText);
    addRow(band);

    connect(choose, &QPushButton::clicked, this, &ReceiptSection::chooseRequested);
    connect(m_disclosure, &QToolButton::toggled, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_ocrText->setVisible(open);
    });
    // textChanged also fires when the text is set from code, which is why refresh() blocks signals
    // around its own write.
    connect(m_ocrText, &QPlainTextEdit::textChanged, this, [this] { m_form.setOcrText(m_ocrText->toPlainText()); });
    refresh();
}

void ReceiptSection::refresh()
{
    const bool scanning = m_form.isScanning();
    const auto avancement = m_form.avancementOCR();
    const bool determinate = ItemEditorTexts::showsProgressBar(avancement);
    m_progress->setVisible(scanning);
    m_progress->setText(ItemEditorTexts::recognitionProgress(avancement));
    m_bar->setVisible(scanning);
    // This branch dereferences avancement, so showsProgressBar() may return true only when it
    // holds a value. With fait 1 and total 4 the bar is a quarter full.
    if (determinate) {
        m_bar->setFixedWidth(160);
        m_bar->setRange(0, avancement->total);
        m_bar->setValue(avancement->fait);
    } else {
        m_bar->setFixedWidth(48); // the small spinner
        // An empty range makes QProgressBar show a busy indicator instead of a proportion.
        m_bar->setRange(0, 0);
    }
    m_attached->setVisible(m_form.receiptData().has_value());
    const bool hasText = !m_form.ocrText().isEmpty();
    m_disclosure->setVisible(hasText);
    // The button keeps its checked state while hidden, so text that comes back is shown open or
    // closed as it was left.
    m_ocrText->setVisible(hasText && m_disclosure->isChecked());
    // Setting the text resets the cursor and the undo history, so it is done only when the form
    // holds something different; a refresh while the user types leaves the editor alone.
    if (m_ocrText->toPlainText() != m_form.ocrText()) {
        const QSignalBlocker block(m_ocrText);
        m_ocrText->setPlainText(m_form.ocrText());
    }
}
