/*
 * Builds a scrollable thank-you page and shows it in a window-modal dialog that follows an
 * optional tip. The presenter's setTip is the single way in: a value opens a sheet, an empty one
 * closes it, and a different value replaces it. The page's close button and the dialog's finished
 * signal both lead back to setTip with no tip, so the stored tip and the visible sheet change
 * together.
 */
#include "design/DSTipThanks.h"

#include "base/CoreStrings.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DSTipThanks::DSTipThanks(Tip tip, std::function<void()> fermer, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(DSPanelIdentifiers::tipThanks);
    dsScreenBackground(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The sheet has a fixed size, so text that outgrows it at a large font stays reachable by
    // scrolling.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);
    column->addWidget(new DSSymbolView(QStringLiteral("heart.fill"), 40, &dsAccent, content), 0, Qt::AlignHCenter);
    auto* heading = new DSText(title(tip), &DSFont::sectionTitle, &dsInk, content);
    heading->setObjectName(DSPanelIdentifiers::tipThanksTitle);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* thanks = new DSText(
        L("Votre pourboire est bien arrivé. Il aide Vestaloom à vivre, et toutes ses fonctions restent gratuites."),
        &DSFont::rowSubtitle, &dsInkSecondary, content);
    thanks->setAlignment(Qt::AlignHCenter);
    thanks->setWordWrap(true);
    column->addWidget(thanks);
    auto* close = new QPushButton(L("Fermer"), content);
    close->setObjectName(DSPanelIdentifiers::tipThanksClose);
    close->setDefault(true);
    close->setAutoDefault(true);
    close->setMinimumHeight(32);
    connect(close, &QPushButton::clicked, this, [fermer] {
        // Calling an empty std::function would throw.
        if (fermer)
            fermer();
    });
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QString DSTipThanks::title(Tip tip)
{
    return tip == Tip::coffee ? L("Merci pour le café et le croissant !") : L("Merci pour la pizza !");
}

DSTipThanksPresenter::DSTipThanksPresenter(QWidget* parent)
    : QObject(parent)
    , m_parent(parent)
{
}

void DSTipThanksPresenter::setTip(std::optional<Tip> tip)
{
    // An unchanged tip neither reopens the sheet nor emits tipChanged again.
    if (tip == m_tip)
        return;
    m_tip = tip;
    if (m_sheet) {
        QDialog* old = m_sheet;
        // Cleared before close(), which emits finished at once: the handler below then sees
        // another m_sheet and does not call setTip again in the middle of a replacement.
        m_sheet = nullptr;
        old->close();
        // Deletion waits for the event loop, because this may run inside the click handler of a
        // button in that very sheet.
        old->deleteLater();
    }
    if (tip) {
        auto* sheet = new QDialog(m_parent);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setFixedSize(420, 320);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new DSTipThanks(
            *tip, [this] { setTip(std::nullopt); }, sheet));
        // Covers a dismissal that bypasses the button, such as Escape: m_sheet still matches, so
        // the tip is cleared.
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_sheet == sheet)
                setTip(std::nullopt);
        });
        m_sheet = sheet;
        sheet->open();
        emit successFeedback();
    }
    emit tipChanged(tip);
}
