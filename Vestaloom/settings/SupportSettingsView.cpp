/*
 * Shows the tips on offer as buttons and keeps them in step with the tip jar. The jar's phase and
 * purchase signals rebuild the rows from scratch, while the footer and the thanks follow
 * SupportSettingsModel. A click goes to the model's give(), and the jar's resulting changes come
 * back through those signals. Showing the view starts loading the offers and hiding it cancels
 * that.
 */
#include "settings/SupportSettingsView.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSText.h"
#include "design/DSTipThanks.h"
#include "plans/TipJar.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsIdentifiers.h"
#include "settings/SupportSettingsModel.h"
#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QProgressBar* busy(QWidget* parent, const QString& label)
{
    auto* bar = new QProgressBar(parent);
    // An empty range makes Qt draw a busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setAccessibleName(label);
    return bar;
}

QPushButton* tipButton(const TipOffer& offer, bool purchasing, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(SupportSettingsModel::tipIdentifier(productID(offer.tip)));
    button->setAccessibleName(title(offer.tip));
    // The button has no text of its own, and its size hint does not account for the labels laid
    // out inside it.
    button->setMinimumHeight(40);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 4, 12, 4);
    auto* emojiLabel = new DSText(emoji(offer.tip), &DSFont::body, &dsInk, button);
    emojiLabel->setAccessibleName(QString()); // decorative
    layout->addWidget(emojiLabel);
    layout->addWidget(new DSText(title(offer.tip), &DSFont::body, &dsInk, button), 1);
    if (purchasing) {
        auto* bar = busy(button, QString());
        bar->setMaximumWidth(60);
        layout->addWidget(bar);
    } else {
        layout->addWidget(new DSText(offer.displayPrice, &DSFont::body, &dsInkSecondary, button));
    }
    // Lets clicks on the labels and the bar reach the button beneath. It runs last because it
    // covers only the children that exist by then.
    for (QWidget* child : button->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}
} // namespace

SupportSettingsView::SupportSettingsView(TipJar& tipJar, QWidget* parent)
    : QWidget(parent)
    , m_model(new SupportSettingsModel(tipJar, this))
    , m_thanks(new DSTipThanksPresenter(this))
    , m_rows(new QWidget(this))
{
    setObjectName(SettingsIds::supportPane);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);
    m_section = form->addSection();
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(0, 0, 0, 0);
    m_section->addRow(m_rows);
    m_section->setFooter(m_model->footer());
    m_section->footerLabel()->setObjectName(SettingsIds::supportFooter);
    static_cast<QLabel*>(m_section->footerLabel())->setFont(DSFont::rowSubtitle());

    connect(m_model, &SupportSettingsModel::footerChanged, this, [this] { m_section->setFooter(m_model->footer()); });
    // The thanked tip is bound both ways: the model's tip goes to the presenter, and a change
    // there, such as a cleared tip, returns to the model. setThankedTip ignores an equal value,
    // which stops the loop.
    connect(
        m_model, &SupportSettingsModel::thankedTipChanged, this, [this] { m_thanks->setTip(m_model->thankedTip()); });
    connect(m_thanks, &DSTipThanksPresenter::tipChanged, this,
        [this](std::optional<Tip> tip) { m_model->setThankedTip(tip); });
    connect(&tipJar, &TipJar::phaseChanged, this, &SupportSettingsView::rebuildRows);
    connect(&tipJar, &TipJar::purchasingChanged, this, &SupportSettingsView::rebuildRows);
    // Has to follow addRow: rebuildRows shows or hides the parent of m_rows, which until then is
    // this whole view.
    rebuildRows();
}

void SupportSettingsView::rebuildRows()
{
    // Direct children suffice, since deleting a button takes its labels with it. Hiding them first
    // keeps old rows from taking up space beside the new ones until they are deleted.
    for (QWidget* child : m_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater(); // a button may be the sender of the signal that rebuilds
    }
    const TipJar& jar = m_model->tipJar();
    auto* layout = m_rows->layout();
    switch (jar.phase().kind()) {
    case TipJar::Phase::Kind::loading: {
        auto* bar = busy(m_rows, appText("Chargement des pourboires"));
        bar->setObjectName(SettingsIds::tipsLoading);
        layout->addWidget(bar);
        break;
    }
    case TipJar::Phase::Kind::unavailable:
        break;
    case TipJar::Phase::Kind::ready:
        for (const TipOffer& offer : jar.phase().offers()) {
            // Only the tip being bought shows the busy bar in place of its price, but every button
            // is disabled while a purchase runs.
            auto* button = tipButton(offer, jar.purchasing() == offer.tip, m_rows);
            button->setEnabled(!jar.purchasing());
            // Copied for the lambda, as the offer is only a reference into the list being walked.
            const Tip tip = offer.tip;
            connect(button, &QPushButton::clicked, this, [this, tip] { m_model->give(tip); });
            layout->addWidget(button);
        }
        break;
    }
    // Without rows the section is its footer alone: no empty band above it.
    m_rows->parentWidget()->setVisible(jar.phase().kind() != TipJar::Phase::Kind::unavailable);
}

void SupportSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->appeared();
}

void SupportSettingsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_model->disappeared();
}
