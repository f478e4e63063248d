/*
 * Wraps the onboarding view in a settings pane and records its completion in the user defaults.
 */
#include "settings/TourSettingsView.h"

#include "defaults/UserDefaults.h"
#include "design/DSOnboardingTour.h"
#include "design/DSOnboardingView.h"
#include "settings/SettingsIdentifiers.h"

#include <QVBoxLayout>

TourSettingsView::TourSettingsView(UserDefaults& defaults, std::function<QWidget*()> invitation, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(SettingsIds::tourPane);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The completion callback keeps a reference to defaults, which must therefore outlive this
    // view.
    layout->addWidget(new DSOnboardingView(
        DSOnboardingTour::steps(), std::move(invitation),
        [&defaults] { defaults.set(QStringLiteral("tourCompleted"), true); }, this));
}
