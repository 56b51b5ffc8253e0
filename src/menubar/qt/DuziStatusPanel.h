#pragma once
// The tray card's window: frameless, translucent, a pop-up that the window system closes on a click
// outside it and when it loses the keyboard. Keys go to the card's controller as macOS key codes with
// Control standing in for the command key; what the card does not take goes on as usual.

#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

struct DuziMenuKey;

class DuziStatusPanel : public KitWidget {
public:
    explicit DuziStatusPanel(QWidget* parent = nullptr);

    // Answers whether the card took the key.
    std::function<bool(const DuziMenuKey&)> handleKey;
    // The window system took the card away (a click elsewhere, the keyboard lost).
    std::function<void()> dismissed;

    static DuziMenuKey menuKey(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace vorn
