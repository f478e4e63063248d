// The onboarding tour's content: illustrations, steps and the seven steps of the tour.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct DSOnboardingIllustration {
    enum class Kind { symbol, image };
    Kind kind = Kind::symbol;
    QString name;

    static DSOnboardingIllustration symbol(const QString& name) { return { Kind::symbol, name }; }
    static DSOnboardingIllustration image(const QString& name) { return { Kind::image, name }; }
    friend bool operator==(const DSOnboardingIllustration&, const DSOnboardingIllustration&) = default;
};

struct DSOnboardingStep {
    int id = 0;
    QString chapter;
    QString title;
    DSOnboardingIllustration illustration;
    QStringList paragraphs;

    friend bool operator==(const DSOnboardingStep&, const DSOnboardingStep&) = default;
};

namespace DSOnboardingTour
{
inline constexpr int maximumStepCount = 7;
// The six chapter names, looked up in the current locale.
QStringList chapters();
// The seven steps, looked up in the current locale at each call.
QList<DSOnboardingStep> steps();
} // namespace DSOnboardingTour
