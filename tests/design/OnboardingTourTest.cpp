// The onboarding tour: its seven steps, counter, buttons and arrow keys.
#include "DesignScreens.h"
#include "design/DSOnboardingView.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ids = DSPanelIdentifiers;

namespace
{
struct Tour {
    // A count rather than a flag, so finishing twice would show. The callback captures this, so a
    // Tour must stay where it was built.
    int finished = 0;
    std::unique_ptr<DSOnboardingView> view;

    explicit Tour(bool withInvitation = false)
    {
        // Left empty unless asked for; an empty callback means that the last step has no
        // invitation.
        DSOnboardingView::Invitation invitation;
        if (withInvitation)
            invitation = [] { return new QLabel(QStringLiteral("Ouvrir le livret")); };
        view = std::make_unique<DSOnboardingView>(DSOnboardingTour::steps(), invitation, [this] { ++finished; });
        view->resize(760, 620);
        view->show();
    }

    // Returns null when no child has that name and type; the test without an invitation relies on
    // this.
    template <typename T> T* find(QLatin1String name) const { return view->findChild<T*>(name); }
    QString counter() const { return find<QLabel>(ids::tourCounter)->text(); }
    bool visible(QLatin1String name) const
    {
        auto* button = find<QPushButton>(name);
        // isVisibleTo asks whether the button would show inside the view, whatever the state of
        // the window itself. A missing button counts as not visible.
        return button && button->isVisibleTo(view.get());
    }
    void press(int key) const { QTest::keyClick(view.get(), Qt::Key(key)); }
};
} // namespace

TEST(OnboardingTour, HasSevenStepsUnderSixChaptersInOrder)
{
    const QList<DSOnboardingStep> steps = DSOnboardingTour::steps();
    ASSERT_EQ(steps.size(), DSOnboardingTour::maximumStepCount);
    const QStringList chapters = DSOnboardingTour::chapters();
    ASSERT_EQ(chapters.size(), 6);
    EXPECT_EQ(steps.at(0).chapter, QStringLiteral("Constituer le parc"));
    EXPECT_EQ(steps.at(1).chapter, QStringLiteral("Constituer le parc"));
    // Steps 1 and 2 share the first chapter, so from step 3 on the chapter index is n - 2: step 3
    // has chapters[1] and step 7 has chapters[5].
    for (int n = 3; n <= 7; ++n)
        EXPECT_EQ(steps.at(n - 1).chapter, chapters.at(n - 2)) << n;
    for (int i = 0; i < steps.size(); ++i) {
        // Step ids start at 1, while currentIndex() and list positions start at 0.
        EXPECT_EQ(steps.at(i).id, i + 1);
        EXPECT_EQ(steps.at(i).paragraphs.size(), 2);
    }
    EXPECT_EQ(steps.at(2).illustration, DSOnboardingIllustration::symbol(QStringLiteral("checkmark.shield")));
    EXPECT_EQ(steps.at(6).title, QStringLiteral("Le livret"));
}

TEST(OnboardingTour, FirstStepHasNoPreviousAndCountsOneOfSeven)
{
    Tour tour;
    EXPECT_EQ(tour.counter(), QStringLiteral("Étape 1 sur 7"));
    EXPECT_FALSE(tour.visible(ids::tourPrevious));
    EXPECT_TRUE(tour.visible(ids::tourSkip));
    EXPECT_EQ(tour.find<QPushButton>(ids::tourNext)->text(), QStringLiteral("Suivant"));
    EXPECT_EQ(tour.find<QProgressBar>(ids::tourProgress)->value(), 1);
    EXPECT_EQ(tour.find<QProgressBar>(ids::tourProgress)->maximum(), 7);

    // The left arrow on the first step moves nothing.
    tour.press(Qt::Key_Left);
    EXPECT_EQ(tour.view->currentIndex(), 0);
}

TEST(OnboardingTour, ButtonsAndArrowsMoveBetweenSteps)
{
    Tour tour;
    QTest::mouseClick(tour.find<QPushButton>(ids::tourNext), Qt::LeftButton);
    EXPECT_EQ(tour.counter(), QStringLiteral("Étape 2 sur 7"));
    EXPECT_TRUE(tour.visible(ids::tourPrevious));
    // The second step is still in the first chapter, so the counter moves and the chapter does
    // not.
    EXPECT_EQ(tour.find<QLabel>(ids::tourChapter)->text(), QStringLiteral("Constituer le parc"));

    tour.press(Qt::Key_Right);
    EXPECT_EQ(tour.view->currentIndex(), 2);
    EXPECT_EQ(tour.find<QLabel>(ids::tourTitle)->text(), QStringLiteral("La garantie légale, posée d’office"));
    tour.press(Qt::Key_Left);
    EXPECT_EQ(tour.view->currentIndex(), 1);
    QTest::mouseClick(tour.find<QPushButton>(ids::tourPrevious), Qt::LeftButton);
    EXPECT_EQ(tour.view->currentIndex(), 0);
    // Moving back and forth must not call the finish callback.
    EXPECT_EQ(tour.finished, 0);
}

TEST(OnboardingTour, SkipFinishesAtOnceFromAMiddleStep)
{
    Tour tour;
    tour.press(Qt::Key_Right);
    tour.press(Qt::Key_Right);
    ASSERT_EQ(tour.view->currentIndex(), 2);
    QTest::mouseClick(tour.find<QPushButton>(ids::tourSkip), Qt::LeftButton);
    EXPECT_EQ(tour.finished, 1);
    // Skipping calls the callback once and leaves the view on its step; it does not jump to the
    // last one.
    EXPECT_EQ(tour.view->currentIndex(), 2);
}

TEST(OnboardingTour, LastStepFinishesOnlyByItsButton)
{
    Tour tour(true);
    // Six presses reach index 6; the other four must change nothing.
    for (int i = 0; i < 10; ++i)
        tour.press(Qt::Key_Right);
    EXPECT_EQ(tour.view->currentIndex(), 6);
    EXPECT_EQ(tour.finished, 0) << "the right arrow never finishes the tour";
    EXPECT_EQ(tour.counter(), QStringLiteral("Étape 7 sur 7"));
    EXPECT_EQ(tour.find<QPushButton>(ids::tourNext)->text(), QStringLiteral("Terminer"));
    EXPECT_FALSE(tour.visible(ids::tourSkip));
    EXPECT_NE(tour.find<QLabel>(ids::tourInvitation), nullptr);

    // The same button that moved forward now ends the tour, and the index stays on the last step.
    QTest::mouseClick(tour.find<QPushButton>(ids::tourNext), Qt::LeftButton);
    EXPECT_EQ(tour.finished, 1);
    EXPECT_EQ(tour.view->currentIndex(), 6);
}

TEST(OnboardingTour, ArrowKeysAreHandledWhileAButtonHasFocus)
{
    Tour tour;
    auto* next = tour.find<QPushButton>(ids::tourNext);
    // The key goes to the button, not to the view. A Qt button uses arrow keys to move the focus,
    // so the view has to handle them first.
    QTest::keyClick(next, Qt::Key_Right);
    EXPECT_EQ(tour.view->currentIndex(), 1);
}

TEST(OnboardingTour, LastStepWithoutInvitationShowsNothingMore)
{
    Tour tour;
    for (int i = 0; i < 6; ++i)
        tour.press(Qt::Key_Right);
    EXPECT_EQ(tour.find<QLabel>(ids::tourInvitation), nullptr);
}

TEST(OnboardingTour, NarrowWindowStacksTheButtons)
{
    Tour tour;
    // The previous button is hidden on the first step, so the tour moves on before the positions
    // are compared.
    tour.press(Qt::Key_Right);
    auto* previous = tour.find<QPushButton>(ids::tourPrevious);
    auto* next = tour.find<QPushButton>(ids::tourNext);
    // Layouts are applied through the event loop, so pending events are handled before positions
    // are read, here and after the resize.
    QApplication::processEvents();
    EXPECT_EQ(previous->y(), next->y()) << "side by side in a wide window";
    tour.view->resize(240, 620);
    QApplication::processEvents();

    // A smaller y means higher up: the previous button sits above the next one.
    EXPECT_LT(previous->y(), next->y()) << "stacked in a narrow window";
}

TEST(OnboardingTour, Screens)
{
    DesignScreens::grab(QStringLiteral("tour"), { 760, 620 },
        [] { return new DSOnboardingView(DSOnboardingTour::steps(), {}, [] {}); });
    DesignScreens::grab(QStringLiteral("tour-last"), { 760, 620 }, [] {
        auto* view = new DSOnboardingView(
            DSOnboardingTour::steps(), [] { return new QLabel(QStringLiteral("Invitation au livret")); }, [] {});
        // Six right arrows take the new view to the seventh step before it is handed over to be
        // grabbed.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(view, Qt::Key_Right);
        return view;
    });
}
