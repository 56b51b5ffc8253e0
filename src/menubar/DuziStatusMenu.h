#pragma once
// The tray card's controller: opens the card under the tray icon and closes it, keeps a click that
// closed the card from opening it again at once, handles the keys while it is open, and turns a chosen
// row or key into a command that reaches the program one turn of the main loop after the card has
// closed. The window itself is the host's (the Qt panel); the models outlive every opening.

#include "menubar/DuziStatusMenuModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class Scheduler;

// The window side of the card.
class DuziStatusMenuHost {
public:
    virtual ~DuziStatusMenuHost() = default;
    virtual void openPanel() = 0;
    virtual void closePanel() = 0;
};

// A key pressed in the card: its macOS virtual key code, whether the primary modifier (Control here)
// was held, and the text the key types without modifiers.
struct DuziMenuKey {
    std::optional<std::uint16_t> keyCode;
    bool commandHeld = false;
    std::string characters;
};

class DuziStatusMenu {
public:
    enum class Command { showDuzi, search, zararIruz, settings, updates, notifications, waitingUpdate, quit };
    static constexpr double reopenGuard = 0.25; // seconds after closing in which a click does not reopen

    DuziStatusMenu(Scheduler& scheduler, DuziStatusMenuHost& host);
    ~DuziStatusMenu();
    DuziStatusMenu(const DuziStatusMenu&) = delete;
    DuziStatusMenu& operator=(const DuziStatusMenu&) = delete;

    DuziStatusMenuModel model;
    // Runs a command (set by the program).
    std::function<void(Command)> perform;
    // Told just before the card opens whether a mouse click opened it and where the pointer is.
    std::function<void(bool byMouse, double x, double y)> willOpen;
    // Fills the header, the lock and the look models (set by the program).
    std::function<void(DuziStatusMenuModel&)> refresh;

    bool isShown() const { return shown_; }
    // A click on the tray icon: closes the card when shown, else opens it unless it just closed.
    void click(double pointerX, double pointerY);
    void showCard(bool byMouse, double pointerX, double pointerY);
    void closeCard();
    // True when the card consumed the key.
    bool handleKey(const DuziMenuKey& key);
    void activate(DuziStatusMenuModel::Row row, std::optional<int> tile);
    // Closes the card, then performs the command on a later turn.
    void run(Command command);

    static Command commandFor(DuziStatusMenuModel::Row row, int tile);

private:
    Scheduler& scheduler_;
    DuziStatusMenuHost& host_;
    std::shared_ptr<DuziStatusMenu*> self_;
    bool shown_ = false;
    double closedAt_;
};

} // namespace vorn
