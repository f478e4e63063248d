// The tour pane: the welcome tour of the first launch, replayed from the settings.
#pragma once

#include <QWidget>
#include <functional>

class UserDefaults;

// Object name "vestaloom.settings.pane.tour". Finishing the replay sets "tourCompleted" to true
// and changes nothing else, so the first-launch tour never comes back because of it. `invitation`
// builds the booklet's invitation card of the last step, as on the first launch.
class TourSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit TourSettingsView(
        UserDefaults& defaults, std::function<QWidget*()> invitation = {}, QWidget* parent = nullptr);
};
