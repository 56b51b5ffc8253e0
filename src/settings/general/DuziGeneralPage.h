#pragma once
// The General page's rules: which of its four tabs a sub-tab index shows, the fixed texts of its
// rows, the look of a permission badge, which window-look rows show for a material, and the page's
// permission watch (taken when the page appears, given back once when it disappears).

#include "kit/DuziGlassDialog.h"
#include "kit/VornMaterial.h"
#include "platform/DesktopAccess.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziGeneralTab { permissions, behaviour, appearance, yourSetup };

// 1 Behaviour, 2 Appearance, 3 Your setup; any other index Permissions.
DuziGeneralTab generalTab(int subTab);
// The search section anchored around each tab's stack.
std::string generalTabSection(DuziGeneralTab tab);

struct DuziGeneralRowText {
    std::string title;
    std::string caption;
};

// Accessibility bus, Device access, X11 session, Open at login, Always available: the titles and
// the captions as they read with nothing known about the desktop.
std::vector<DuziGeneralRowText> permissionRows();
std::string permissionsFootnote();

// One of the rows that say what the desktop gives: its caption, its pill and its button.
struct DuziAccessRow {
    enum class Action { none, checkAgain, turnOnAccessibility, showDeviceSteps };
    std::string title;
    std::string caption;
    std::string badge;  // the pill's label
    bool good = false;  // a filled pill with a check, or an outlined one with a warning
    std::string button; // empty: no button
    Action action = Action::none;
};
// Accessibility bus, Device access, X11 session, as the desktop stands.
std::vector<DuziAccessRow> accessRows(const DesktopAccessState& state);

// What a Wayland session means for the program, said once in the settings window.
std::string waylandNotice();

// The steps that give the person at the seat read access to the mice's device nodes; the copy button
// copies their commands (deviceAccessCommands).
std::string deviceAccessSteps();
// The dialog that shows those steps: Check Again reads the access again, Copy Commands copies them.
DuziGlassDialog deviceAccessDialog(std::function<void()> checkAgain, std::function<void(const std::string&)> copyText);
// What the Accessibility bus row's button says after switching accessibility on, or why it failed.
std::string accessibilityTurnedOnText(const std::optional<std::string>& failure);
// The Hard Reset row's caption.
std::string hardResetCaption();

struct DuziPermissionBadgeLook {
    std::string label;  // "Allowed" or "Needs access"
    std::string symbol; // "checkmark" or "exclamationmark.triangle"
    int fillGrey;       // -1: clear capsule outlined in the ink
    int labelGrey;
};
DuziPermissionBadgeLook permissionBadgeLook(bool granted, bool dark);
// The same look with a label of the row's own.
DuziPermissionBadgeLook permissionBadgeLook(const std::string& label, bool good, bool dark);

// The window-look rows below the scheme picker: the material picker, then the slider for a frost or
// liquid material ("Frost Transparency", "Liquid Transparency"), none for plain.
std::vector<std::string> windowLookRows(VornMaterial material);

// The page's hold on the controller's permission watch: one watcher while shown, released once.
class DuziPermissionWatch {
public:
    DuziPermissionWatch(std::function<void()> watch, std::function<void()> unwatch)
        : watch_(std::move(watch)), unwatch_(std::move(unwatch))
    {
    }
    ~DuziPermissionWatch() { release(); }
    DuziPermissionWatch(const DuziPermissionWatch&) = delete;
    DuziPermissionWatch& operator=(const DuziPermissionWatch&) = delete;

    void take()
    {
        if (held_) return;
        held_ = true;
        watch_();
    }
    void release()
    {
        if (!held_) return;
        held_ = false;
        unwatch_();
    }
    bool held() const { return held_; }

private:
    std::function<void()> watch_;
    std::function<void()> unwatch_;
    bool held_ = false;
};

} // namespace vorn
