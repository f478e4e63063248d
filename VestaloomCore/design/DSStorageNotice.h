// The full-width banner that says synchronisation could not start and the data stays on this device.
#pragma once

#include <QWidget>
#include <functional>

class DSText;

// Without an action the banner only informs; with one, a click anywhere on it (or Return/Space
// while it has focus) runs the action once, with no button chrome.
class DSStorageFallbackNotice : public QWidget
{
    Q_OBJECT
public:
    explicit DSStorageFallbackNotice(std::function<void()> action = {}, QWidget* parent = nullptr);

    bool hasAction() const { return bool(m_action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_action;
};
