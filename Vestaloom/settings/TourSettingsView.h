// The tour pane: the welcome tour of the first launch, replayed from the settings.
#pragma once

#include <QWidget>

class UserDefaults;

// Object name "vestaloom.settings.pane.tour". Finishing the replay sets "tourCompleted" to true
// and changes nothing else, so the first-launch tour never comes back because of it.
class TourSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit TourSettingsView(UserDefaults& defaults, QWidget* parent = nullptr);
};
