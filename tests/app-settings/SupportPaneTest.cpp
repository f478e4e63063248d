// The support pane: tips by phase, purchases and their outcomes, the footer and the identifiers.
#include "TipStoreDouble.h"

#include "design/DSTipThanks.h"
#include "plans/TipJar.h"
#include "settings/SettingsIdentifiers.h"
#include "settings/SupportSettingsModel.h"
#include "settings/SupportSettingsView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Lets pending signals update the view, then carries out the deletions it postponed, which
// processEvents() leaves waiting here. Without the second call, replaced buttons could still be
// found among the children.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString footer(const QWidget& view)
{
    return view.findChild<QLabel*>(SettingsIds::supportFooter)->text();
}

// Only buttons on screen count, so the view must be shown before this is called. The order is that
// of the child list. Call it again after an update, because the buttons may have been replaced.
QList<QAbstractButton*> tipButtons(const QWidget& view)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>())
        if (button->objectName().startsWith(SettingsIds::tipPrefix) && button->isVisible())
            buttons.append(button);
    return buttons;
}
} // namespace

TEST(SupportPaneTest, TipIdentifiersTakeTheLastPartOfTheProductIdentifier)
{
    // The last part that is not empty is used: "a.b." ends with a dot and gives "b". With nothing
    // but dots, or no text, only the prefix remains.
    const QList<std::pair<const char*, const char*>> cases { { "com.vestaloom.tip.coffee", "vestaloom.tip.coffee" },
        { "pizza", "vestaloom.tip.pizza" }, { "a.b.", "vestaloom.tip.b" }, { "...", "vestaloom.tip." },
        { "", "vestaloom.tip." } };
    for (const auto& [product, expected] : cases)
        EXPECT_EQ(SupportSettingsModel::tipIdentifier(QString::fromUtf8(product)), QString::fromUtf8(expected))
            << product;
}

TEST(SupportPaneTest, FooterFollowsTheLastOutcome)
{
    const QString free = QString::fromUtf8("Toutes les fonctions de Vestaloom sont gratuites. Un pourboire ne débloque "
                                           "rien : il aide simplement à la faire vivre.");
    const QString thanks = QString::fromUtf8("Merci pour votre soutien. Toutes les fonctions de Vestaloom restent "
                                             "gratuites : votre pourboire l’aide simplement à vivre.");
    const QString pending
        = QString::fromUtf8("Votre pourboire attend une approbation. Il arrivera dès qu’elle sera donnée.");
    const QString failed = QString::fromUtf8("Le paiement n’a pas abouti. Vous pouvez réessayer plus tard.");
    struct Case {
        std::optional<TipOutcome> outcome;
        bool tipped;
        QString expected;
    };
    // The outcome of the latest purchase comes first: pending and failed replace the thanks even
    // for someone who has tipped. Without an outcome, the earlier tip decides between the thanks
    // and the plain text.
    for (const Case& c : QList<Case> { { std::nullopt, false, free }, { std::nullopt, true, thanks },
             { TipOutcome::thanked, true, thanks }, { TipOutcome::cancelled, false, free },
             { TipOutcome::pending, true, pending }, { TipOutcome::failed, true, failed } })
        EXPECT_EQ(SupportSettingsModel::footerText(c.outcome, c.tipped), c.expected);
}

TEST(SupportPaneTest, LoadingShowsOnlyTheProgressAndTheFooter)
{
    auto store = std::make_shared<TipStoreDouble>();
    // Set before the jar and the view exist, so the offers cannot arrive and the pane stays in its
    // loading phase.
    store->holdOffers = true;
    TipJar jar(store);
    SupportSettingsView view(jar);
    view.show();
    auto* loading = view.findChild<QProgressBar*>(SettingsIds::tipsLoading);
    ASSERT_NE(loading, nullptr);
    // The bar has no text of its own, so its accessible name tells a screen reader what is being
    // waited for.
    EXPECT_EQ(loading->accessibleName(), QStringLiteral("Chargement des pourboires"));
    EXPECT_TRUE(tipButtons(view).isEmpty());
    EXPECT_FALSE(footer(view).isEmpty());
}

TEST(SupportPaneTest, APurchaseDisablesEveryTipAndItsOutcomeDecidesWhatFollows)
{
    auto store = std::make_shared<TipStoreDouble>();
    store->offerList = QList<TipOffer> { { Tip::coffee, "2,99 €" }, { Tip::pizza, "9,99 €" } };
    TipJar jar(store);
    SupportSettingsView view(jar);
    view.show();
    // The test never calls load() itself: the offers arrive through the event loop, so it waits
    // until both buttons are visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tipButtons(view).size() == 2; }));
    QList<QAbstractButton*> buttons = tipButtons(view);
    // The buttons follow the order of the offers, so index 0 is the coffee and index 1 the pizza
    // in the steps below.
    EXPECT_EQ(buttons[0]->accessibleName(), title(Tip::coffee));
    EXPECT_TRUE(buttons[0]->findChildren<QLabel*>().size() >= 3); // emoji, title, price

    // Given a pending purchase, both buttons are disabled and the bought one shows progress.
    QSignalSpy announced(&view.model(), &SupportSettingsModel::announced);
    // The store gives no outcome until finishPurchase() is called, which keeps the purchase open
    // long enough to look at the buttons.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    settle();
    // Fetched again because the update may have replaced the buttons, which would leave the
    // earlier pointers unusable.
    buttons = tipButtons(view);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_NE(buttons[0]->findChild<QProgressBar*>(), nullptr);

    // Cancelled: nothing announced, no sheet, the footer unchanged, the price back.
    const QString before = footer(view);
    store->finishPurchase(TipOutcome::cancelled);
    // Waits on the jar, because a cancelled purchase announces nothing that could be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !jar.purchasing(); }));
    settle();
    EXPECT_EQ(announced.count(), 0);
    EXPECT_FALSE(view.model().thankedTip().has_value());
    EXPECT_EQ(footer(view), before);
    EXPECT_EQ(tipButtons(view)[0]->findChild<QProgressBar*>(), nullptr);

    // Pending: announced, and the footer says so.
    QTest::mouseClick(tipButtons(view)[1], Qt::LeftButton);
    store->finishPurchase(TipOutcome::pending);
    // The count is 1 and not 2, since the cancelled purchase before it added none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.count() == 1; }));
    // The first argument of the first signal is the short sentence to announce; the footer goes on
    // to say when the tip will arrive.
    EXPECT_EQ(announced.first().first().toString(), QString::fromUtf8("Votre pourboire attend une approbation."));
    EXPECT_TRUE(footer(view).startsWith(QString::fromUtf8("Votre pourboire attend une approbation. Il arrivera")));

    // Thanked: the thank-you sheet opens for that tip, and closing it clears the tip.
    settle();
    QTest::mouseClick(tipButtons(view)[0], Qt::LeftButton);
    store->finishPurchase(TipOutcome::thanked);
    // Waits for the tip itself, so the sheet is known to be for the coffee just bought and not
    // only to be open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.model().thankedTip() == std::optional(Tip::coffee); }));
    ASSERT_NE(view.thanks().sheet(), nullptr);
    EXPECT_TRUE(footer(view).startsWith(QStringLiteral("Merci pour votre soutien.")));
    // Clearing the tip stands for closing the sheet. The model must be cleared with it, or it
    // would go on holding a tip that has already been thanked.
    view.thanks().setTip(std::nullopt);
    EXPECT_FALSE(view.model().thankedTip().has_value());
}
