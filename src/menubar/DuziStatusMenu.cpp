#include "menubar/DuziStatusMenu.h"

#include "base/Scheduler.h"

#include <limits>

namespace vorn {

namespace {

// macOS virtual key codes of the keys the card answers.
constexpr std::uint16_t kLeft = 123, kRight = 124, kDown = 125, kUp = 126;
constexpr std::uint16_t kReturn = 36, kEnter = 76, kSpace = 49, kEscape = 53;

} // namespace

DuziStatusMenu::DuziStatusMenu(Scheduler& scheduler, DuziStatusMenuHost& host)
    : scheduler_(scheduler), host_(host), self_(std::make_shared<DuziStatusMenu*>(this)),
      closedAt_(-std::numeric_limits<double>::infinity())
{
}

DuziStatusMenu::~DuziStatusMenu() = default;

void DuziStatusMenu::click(double pointerX, double pointerY)
{
    if (shown_) {
        closeCard();
        return;
    }
    // The click that took the card away (outside it, on the icon) must not bring it straight back.
    if (scheduler_.now() - closedAt_ < reopenGuard) return;
    showCard(true, pointerX, pointerY);
}

void DuziStatusMenu::showCard(bool byMouse, double pointerX, double pointerY)
{
    if (shown_) return;
    if (willOpen) willOpen(byMouse, pointerX, pointerY);
    if (refresh) refresh(model);
    model.resetInteraction();
    shown_ = true;
    host_.openPanel();
}

void DuziStatusMenu::closeCard()
{
    if (!shown_) return;
    shown_ = false;
    closedAt_ = scheduler_.now();
    host_.closePanel();
    model.resetInteraction();
}

bool DuziStatusMenu::handleKey(const DuziMenuKey& key)
{
    if (key.commandHeld) {
        if (key.characters == ",") run(Command::settings);
        else if (key.characters == "q" || key.characters == "Q") run(Command::quit);
        else if (key.characters == "f" || key.characters == "F") run(Command::search);
        else return false;
        return true;
    }
    if (!key.keyCode) return true;
    switch (*key.keyCode) {
    case kLeft: model.moveTileFocus(-1); break;
    case kRight: model.moveTileFocus(1); break;
    case kDown: model.moveHighlight(1); break;
    case kUp: model.moveHighlight(-1); break;
    case kReturn:
    case kEnter:
    case kSpace:
        if (const auto row = model.highlight.value()) activate(*row, std::nullopt);
        break;
    case kEscape: closeCard(); break;
    default: break; // swallowed: nothing typed in the card reaches another window
    }
    return true;
}

DuziStatusMenu::Command DuziStatusMenu::commandFor(DuziStatusMenuModel::Row row, int tile)
{
    using Row = DuziStatusMenuModel::Row;
    switch (row) {
    case Row::update: return Command::waitingUpdate;
    case Row::show: return Command::showDuzi;
    case Row::tiles: return tile == 1 ? Command::zararIruz : Command::search;
    case Row::settings: return Command::settings;
    case Row::updates: return Command::updates;
    case Row::notifications: return Command::notifications;
    case Row::quit: return Command::quit;
    }
    return Command::settings;
}

void DuziStatusMenu::activate(DuziStatusMenuModel::Row row, std::optional<int> tile)
{
    run(commandFor(row, tile.value_or(model.tiles.focused.value())));
}

void DuziStatusMenu::run(Command command)
{
    closeCard();
    scheduler_.post([weak = std::weak_ptr<DuziStatusMenu*>(self_), command] {
        const auto self = weak.lock();
        if (self && (*self)->perform) (*self)->perform(command);
    });
}

} // namespace vorn
