/*
 * Lays out one repair case as a scrolling page and keeps it in step with its model. The
 * constructor builds the fixed frame once: toolbar, header, panels and quote field. Each changed
 * signal then leads to refresh, which sets the texts again and empties and refills the inner
 * layouts for details, verdict, moves and history. User input goes the other way, from the quote
 * field, a move button or a confirmed deletion into the model, whose signal brings the page up to
 * date after a quote or a move.
 */
#include "dashboards/RepairCaseDetailView.h"

#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/RepairCaseDetailModel.h"
#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSmallPanels.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "format/Formatting.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "shell/AmountField.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"
#include "shell/ScreenBackground.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Empties a layout for refilling, going down into nested rows first, because deleting a layout
// does not delete the widgets it arranged.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so the widget is hidden now; otherwise it would
            // stay visible beside its replacement for a moment.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout())
            clear(inner);
        // takeAt gives up ownership of the item, so it is deleted here; for a nested row the item
        // is the row's layout itself, emptied just above.
        delete item;
    }
}

QLabel* plain(const QString& text, DSFontToken font, DSColorToken colour)
{
    auto* label = new DSText(text, font, colour);
    label->setWordWrap(true);
    return label;
}
} // namespace

RepairCaseDetailView::RepairCaseDetailView(
    AppServices& services, MainWindowState* state, const QUuid& caseId, QWidget* parent)
    : QScrollArea(parent)
    , m_services(services)
    , m_model(new RepairCaseDetailModel(services, state, caseId, this))
{
    setObjectName(DashboardIds::repairDetail);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A bar that is always present keeps the viewport's width, and so the line breaks of wrapped
    // text, the same whether or not the content overflows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Failure alerts raised by the model open over this page.
    m_model->setAlertParent(this);
    auto* page = new QWidget;
    followScreenBackground(page);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(20, 12, 20, 20);
    stack->setSpacing(28);

    auto* toolbar = new QHBoxLayout;
    toolbar->addStretch();
    auto* remove = new QPushButton(appText("Supprimer"), page);
    DSSymbol::setButtonSymbol(remove, QStringLiteral("trash"));
    dsDestructiveRole(remove);
    remove->setObjectName(DashboardIds::repairDelete);
    connect(remove, &QPushButton::clicked, this, &RepairCaseDetailView::confirmDelete);
    toolbar->addWidget(remove);
    stack->addLayout(toolbar);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new DSSymbolView(QStringLiteral("wrench.and.screwdriver"), 34, &dsInkSecondary, page));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = plain(QString(), &DSFont::pageTitle, &dsInk);
    m_subtitle = plain(QString(), &DSFont::body, &dsInkSecondary);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    stack->addLayout(header);

    auto* details = new DSPanelGroupBox(appText("Détails"), page);
    m_details = new QVBoxLayout;
    m_details->setSpacing(8);
    details->contentLayout()->addLayout(m_details);
    stack->addWidget(details);

    m_quoteBox = new DSPanelGroupBox(appText("Devis"), page);
    auto* quoteRow = new QHBoxLayout;
    auto* quoteLabel = plain(appText("Montant du devis"), &DSFont::body, &dsInk);
    quoteRow->addWidget(quoteLabel);
    // The field starts with the stored quote before its signal is connected below, so filling it
    // does not write to the model.
    m_quote = new DSAmountField(appText("Montant du devis"), m_model->cost(), m_quoteBox);
    m_quote->setObjectName(DashboardIds::repairQuote);
    m_quote->setMaximumWidth(160);
    quoteRow->addWidget(m_quote);
    m_currency = plain(QString(), &DSFont::body, &dsInkSecondary);
    quoteRow->addWidget(m_currency);
    quoteRow->addStretch();
    m_quoteBox->contentLayout()->setSpacing(14);
    m_quoteBox->contentLayout()->addLayout(quoteRow);
    m_verdict = new QVBoxLayout;
    m_verdict->setSpacing(14);
    m_quoteBox->contentLayout()->addLayout(m_verdict);
    // Each new value goes straight to setCost, which saves it and emits changed; refresh therefore
    // runs while the user is still in the field.
    connect(m_quote, &DSAmountField::valueChanged, m_model, &RepairCaseDetailModel::setCost);
    stack->addWidget(m_quoteBox);

    m_movesBox = new DSPanelGroupBox(appText("Faire avancer"), page);
    m_moves = new QGridLayout;
    m_movesBox->contentLayout()->addLayout(m_moves);
    stack->addWidget(m_movesBox);

    auto* history = new DSPanelGroupBox(appText("Historique"), page);
    history->setObjectName(DashboardIds::repairHistory);
    m_history = new QVBoxLayout;
    m_history->setSpacing(8);
    history->contentLayout()->addLayout(m_history);
    stack->addWidget(history);
    // The stretch takes the spare height, so the panels stay at the top when the content is short.
    stack->addStretch();
    setWidget(page);

    connect(m_model, &RepairCaseDetailModel::changed, this, &RepairCaseDetailView::refresh);
    // The model loaded its history before the connection above existed, so the first fill has to
    // be asked for.
    refresh();
}

void RepairCaseDetailView::refresh()
{
    const RepairCase* c = m_model->repairCase();
    // When the case no longer exists the page keeps its last content instead of going blank piece
    // by piece.
    if (!c)
        return;
    setWindowTitle(m_model->navigationTitle());
    setAccessibleName(m_model->navigationTitle());
    m_title->setText(m_model->headerTitle());
    m_subtitle->setText(m_model->headerSubtitle());

    clear(m_details);
    for (const RepairCaseDetailModel::Detail& d : m_model->details()) {
        auto* row = new QHBoxLayout;
        row->addWidget(plain(d.label, &DSFont::body, &dsInkSecondary));
        row->addStretch();
        auto* value = plain(d.value, &DSFont::body, &dsInk);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(value);
        // The labels were made without a parent; adding their row to a layout already placed in
        // the panel gives them one, and with it an owner.
        m_details->addLayout(row);
    }
    if (!m_model->summary().isEmpty()) {
        auto* summary = plain(m_model->summary(), &DSFont::body, &dsInk);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_details->addWidget(summary);
    }

    // A quote is weighed against an item, so the whole panel disappears when the case's item
    // cannot be found.
    m_quoteBox->setVisible(m_model->showsQuote());
    m_currency->setText(m_model->currency());
    // Writing to the field during typing would replace the user's text and move the cursor. A
    // quote changed elsewhere therefore appears only at a refresh that finds the field without
    // focus.
    if (!m_quote->hasFocus())
        m_quote->setValue(m_model->cost());
    clear(m_verdict);
    // There are three outcomes: no quote leaves this area empty, a quote with a verdict shows the
    // card, and a quote that cannot be compared shows a sentence saying why.
    if (m_model->cost()) {
        if (const auto verdict = m_model->verdict()) {
            m_verdict->addWidget(new DSRule(false));
            auto* card = new DSRepairVerdictCard(*verdict);
            card->setObjectName(DashboardIds::repairVerdict);
            m_verdict->addWidget(card);
        } else {
            auto* none
                = plain(appText("Sans prix d’achat ni valeur de remplacement, aucune comparaison n’est possible."),
                    &DSFont::rowSubtitle, &dsInkSecondary);
            none->setObjectName(DashboardIds::repairNoComparison);
            m_verdict->addWidget(none);
        }
    }

    clear(m_moves);
    const QList<RepairCaseStatus> moves = m_model->moves();
    // With no moves to offer, as for a closed case, the panel is hidden rather than shown empty.
    m_movesBox->setVisible(!moves.isEmpty());
    // Three buttons a row: the five moves never fit the detail column on one line.
    auto* grid = static_cast<QGridLayout*>(m_moves);
    // The cast matches the grid made in the constructor; the member is declared as a plain
    // QLayout.
    for (RepairCaseStatus s : moves) {
        auto* button = new QPushButton(localizedName(s));
        // The raw status value ends the object name, so each button can be found by status
        // whatever the display language.
        button->setObjectName(DashboardIds::repairMovePrefix + rawValue(s));
        // The move rebuilds these buttons; they are deleted only once the click has returned.
        connect(button, &QPushButton::clicked, this, [this, s] { m_model->move(s); });
        // The count before adding is the new button's index, starting at 0 because the grid was
        // just emptied. The fourth button has index 3 and goes to row 1, column 0; the fifth goes
        // to row 1, column 1.
        const int index = grid->count();
        grid->addWidget(button, index / 3, index % 3);
    }

    clear(m_history);
    if (m_model->history().isEmpty())
        m_history->addWidget(plain(appText("Aucun mouvement enregistré."), &DSFont::body, &dsInkSecondary));
    const QTimeZone zone = m_services.calendar.timeZone();
    // Events appear in the order in which the model's list holds them; no sorting is done here.
    for (const RepairCaseEvent* event : m_model->history()) {
        auto* row = new QHBoxLayout;
        row->addWidget(plain(localizedName(event->status()), &DSFont::body, &dsInk));
        row->addStretch();
        row->addWidget(
            plain(Formatting::mediumDateTime(event->occurredAt(), zone), &DSFont::numericCaption, &dsInkSecondary));
        m_history->addLayout(row);
    }
}

void RepairCaseDetailView::confirmDelete()
{
    // Without a prompt service the question cannot be asked, so nothing is deleted; the model is
    // called only after the user agrees.
    if (m_services.prompts
        && m_services.prompts->confirm(this, appText("Supprimer ce dossier ?"),
            appText("Son historique est supprimé avec lui."), appText("Supprimer")))
        m_model->remove();
}
