/*
 * Publishes the current menu and dialog and runs the callbacks of the user's choices. Prompts
 * enter through present, inform or showMenu and leave through confirm, cancel, choose or the two
 * close calls. Closing goes by id, so a late request for an earlier prompt leaves its successor
 * open, and callbacks may themselves present something new.
 */
#include "kit/DuziPromptCenter.h"

#include "kit/ContentScale.h"

namespace vorn {

void DuziPromptCenter::present(DuziGlassDialog dialog)
{
    menu_.set(nullptr);
    dialog_.set(std::make_shared<const DuziGlassDialog>(std::move(dialog)));
}

void DuziPromptCenter::inform(const std::string& title, const std::string& message, std::optional<std::string> symbol)
{
    DuziGlassDialog dialog;
    dialog.title = title;
    dialog.message = message;
    dialog.symbol = std::move(symbol);
    dialog.confirmTitle = "OK";
    dialog.onConfirm = [](const std::string&) {};
    present(std::move(dialog));
}

void DuziPromptCenter::showMenu(std::vector<DuziGlassMenuItem> items, std::optional<Box> from, bool fitsWords)
{
    // Returning here also leaves a menu that is already open untouched.
    if (items.empty()) return;
    DuziOpenMenu menu;
    menu.items = std::move(items);
    // Without an anchor callback the menu is placed at the default Vec2.
    menu.anchor = pointerAnchor_ ? pointerAnchor_() : Vec2{};
    menu.from = from;
    menu.fitsWords = fitsWords;
    menu_.set(std::make_shared<const DuziOpenMenu>(std::move(menu)));
}

void DuziPromptCenter::closeMenu(const Uuid& id)
{
    if (menu_.value() && menu_.value()->id == id) menu_.set(nullptr);
}

void DuziPromptCenter::closeDialog(const Uuid& id)
{
    if (dialog_.value() && dialog_.value()->id == id) dialog_.set(nullptr);
}

void DuziPromptCenter::confirm(const std::string& text)
{
    // This copy of the shared pointer keeps the dialog and its callback alive after closeDialog
    // clears the published one.
    const auto dialog = dialog_.value();
    if (!dialog) return;
    closeDialog(dialog->id);
    if (dialog->onConfirm) dialog->onConfirm(dialog->text ? text : std::string());
}

void DuziPromptCenter::cancel()
{
    const auto dialog = dialog_.value();
    if (!dialog || !dialog->cancelTitle) return;
    if (dialog->onCancel) dialog->onCancel();
    // The id was taken from the dialog being cancelled, so this clears nothing if onCancel has
    // already put another in its place.
    closeDialog(dialog->id);
}

void DuziPromptCenter::choose(const Uuid& menuId, std::size_t index)
{
    const auto menu = menu_.value();
    // A choice from a menu that has since been closed or replaced, or an index past its end, is
    // ignored.
    if (!menu || menu->id != menuId || index >= menu->items.size()) return;
    const DuziGlassMenuItem& item = menu->items[index];
    if (item.isSeparator || !item.enabled) return;
    const auto run = item.run; // the menu (and its items) may go when it closes
    // Closing first means a menu opened by the entry itself is not cleared afterwards.
    closeMenu(menuId);
    if (run) run();
}

Vec2 promptPointerAnchor(Vec2 windowPoint, double height)
{
    // The flip happens in pixels, before scaling: 672 - 224 = 448, and 448 / 1.12 = 400.
    return {toContent(windowPoint.x), toContent(height - windowPoint.y)};
}

} // namespace vorn
