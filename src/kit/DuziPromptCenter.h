#pragma once
// The one service that shows the settings window's glass dialogs and menus. It holds at most one menu
// and one dialog; presenting a dialog closes an open menu without running any entry. The prompt layer
// over the settings content draws what it publishes and closes prompts through closeMenu and
// closeDialog. Positions are settings-content units with the origin at the top left.

#include "base/Published.h"
#include "kit/DuziGlassDialog.h"
#include "kit/DuziGlassMenuItem.h"
#include "toolkit/layer/Box.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

struct DuziOpenMenu {
    Uuid id = Uuid::random();
    std::vector<DuziGlassMenuItem> items;
    Vec2 anchor;             // the pointer when the menu opened
    std::optional<Box> from; // the frame of the control the menu belongs to
    bool fitsWords = false;  // the narrower width rule
};

class DuziPromptCenter {
public:
    // The pointer's position in settings-content coordinates, asked each time a menu opens.
    using PointerAnchor = std::function<Vec2()>;

    explicit DuziPromptCenter(PointerAnchor pointerAnchor = {}) : pointerAnchor_(std::move(pointerAnchor)) {}

    void present(DuziGlassDialog dialog);
    void inform(const std::string& title, const std::string& message, std::optional<std::string> symbol = {});
    // An empty list does nothing at all.
    void showMenu(std::vector<DuziGlassMenuItem> items, std::optional<Box> from, bool fitsWords);

    // Published as shared pointers: a new prompt is a new object, its id tells them apart.
    Published<std::shared_ptr<const DuziOpenMenu>>& menu() { return menu_; }
    Published<std::shared_ptr<const DuziGlassDialog>>& dialog() { return dialog_; }

    // Closing clears only the prompt that is closed: a dialog that another dialog's onCancel
    // presented meanwhile stays.
    void closeMenu(const Uuid& id);
    void closeDialog(const Uuid& id);

    // The dialog's two ways out, in their order: confirm closes, then runs onConfirm; cancel runs
    // onCancel, then closes. Cancel is ignored on a dialog without a cancelling button.
    void confirm(const std::string& text);
    void cancel();
    // Choosing a menu entry: the menu closes, then the entry runs. Disabled entries and separators
    // cannot be chosen.
    void choose(const Uuid& menuId, std::size_t index);

    void setPointerAnchor(PointerAnchor anchor) { pointerAnchor_ = std::move(anchor); }

private:
    PointerAnchor pointerAnchor_;
    Published<std::shared_ptr<const DuziOpenMenu>> menu_;
    Published<std::shared_ptr<const DuziGlassDialog>> dialog_;
};

// The pointer anchor from a window point with the origin at the bottom left, in a content view of
// `height` pixels: flipped and divided by the content scale. (112, 224) in 672 gives (100, 400).
Vec2 promptPointerAnchor(Vec2 windowPoint, double height);

} // namespace vorn
