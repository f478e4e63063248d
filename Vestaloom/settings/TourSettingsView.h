// The tour pane: the welcome tour of the first launch, replayed from the settings.
#pragma once

#include <QWidget>
#include <functional>

class UserDefaults;

// Object name "vestaloom.settings.pane.tour". The tour ends on the booklet's invitation, as at
// the first launch. Finishing the replay sets "tourCompleted" to true and changes nothing else,
// so the first-launch tour never comes back because of it.
class TourSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit TourSettingsView(
        UserDefaults& defaults, std::function<QWidget*()> invitation = {}, QWidget* parent = nullptr);
};
