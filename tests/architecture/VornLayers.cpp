#include "VornLayers.h"

namespace vorn::architecture {

namespace {

using enum HeaderFamily;

} // namespace

LayerTable vornLayers()
{
    // Top to bottom. A row lists the folders below it that its files include directly, and no
    // others: an arrow that no include takes fails the check. What those folders reach it reaches
    // too. A folder still to come may have its row already, with no arrows until its includes do.
    return LayerTable({
        // The entry point and the composition root: the only code that picks the real X11 and
        // Linux implementations (or the fakes) and joins subsystems to each other.
        {"", {"program"}, {Qt}},
        {"program",
         {
          "app/qt",
          "actions/qt",
          "duzi/panel/qt",
          "duzi/designs/qt",
          "settings/qt",
          "menubar/qt",
          "tour/qt",
          "sound/qt",
          "icons/qt",
          "apprings/qt",
          "settings/wallpaper/qt",
          "settings/preview/qt",
          "settings/recording/qt",
          "settings/slots/qt",
          "settings/opening/qt",
          "updates/qt",
          "apprings/menus",
          "input/hidpp",
          "platform/x11",
          "platform/linux",
          "platform/fake",
          "settings/look/qt",
          "settings/apprings/qt",
          "access/qt"},
         {Qt, X11, Udev, Hidraw, PulseAudio, DBus, AtSpi}},

        // Qt windows and glue, kept apart so that the logic beside them needs no Qt.
        {"app/qt", {"app"}, {Qt}},
        {"actions/qt", {"actions", "actions/lock", "kit/qt", "toolkit/fonts", "toolkit/render"}, {Qt}},
        {"duzi/panel/qt", {"duzi/panel", "duzi/view/qt", "toolkit/render"}, {Qt}},
        {"duzi/view/qt", {"duzi/view", "toolkit/fonts", "toolkit/render"}, {Qt}},
        {"duzi/designs/qt", {"duzi/designs/pieces", "toolkit/render"}, {Qt}},
        // The settings window and its About page; the root view's widgets host the pages.
        {"settings/qt", {"settings", "settings/root/qt", "settings/search/qt", "kit/qt"}, {Qt}},
        {"settings/root/qt", {"settings/root", "settings/general/qt", "settings/search/qt"}, {Qt}},
        {"settings/general/qt", {"settings/general", "settings/search/qt", "kit/qt"}, {Qt}},
        {"settings/search/qt", {"settings/search", "kit/qt"}, {Qt}},
        {"settings/wallpaper/qt", {"settings/wallpaper"}, {Qt}},
        {"settings/preview/qt", {"settings/preview", "kit/qt", "settings/root/qt", "settings/search/qt", "settings/wallpaper/qt", "duzi/view/qt", "duzi/designs/qt"}, {Qt}},
        // The App rings page's widgets: the tab, its tiles, disclosure rows and grids.
        {"settings/apprings/qt", {"settings/apprings", "kit/qt", "toolkit/render"}, {Qt}},
        // Key recording as an application-wide event filter while a recorder listens.
        {"settings/recording/qt", {"settings/recording"}, {Qt}},
        // The slot card, the slot editor's form, the group slot editor and the symbol sheet.
        {"settings/slots/qt", {"settings/slots", "kit/qt", "settings/root/qt", "duzi/view", "toolkit/render"}, {Qt}},
        {"settings/opening/qt", {"settings/opening", "kit/qt", "settings/search/qt"}, {Qt}},
        // The look sub-tabs, the Effects page and the design cards; the colour pickers they and the slot
        // editor host.
        {"settings/look/qt", {"settings/look", "settings/colour/qt", "settings/general/qt", "settings/preview", "duzi/designs/pieces", "toolkit/render"}, {Qt}},
        {"settings/colour/qt", {"settings/colour", "kit/qt"}, {Qt}},
        // The settings window's painted controls: they draw what the kit's plain rules say.
        {"kit/qt", {"kit", "platform", "toolkit/render"}, {Qt}},
        // The tray card and the help sheets; the changelog draws its notes as the what's-new sheet does.
        {"menubar/qt", {"menubar", "duzi/panel", "updates/qt", "kit/qt", "diagnostics", "platform", "toolkit/render"}, {Qt}},
        // The sounds block, drawn with the settings kit's controls.
        {"sound/qt", {"sound", "kit/qt", "settings/search/qt"}, {Qt}},
        {"tour/qt", {"tour", "kit/qt", "toolkit/render"}, {Qt}},
        // Assistive technology's view of painted views outside the kit, read from their public state.
        {"access/qt", {"kit/qt", "kit", "menubar/qt", "model", "tour/qt", "tour", "settings/search/qt", "settings/search", "settings/general/qt", "settings/look/qt", "settings/slots/qt", "settings/root/qt"}, {Qt}},
        // The icons drawn with Qt's path operations and image codecs, and the ring's icon seam filled.
        {"icons/qt", {"icons", "duzi/view", "kit/qt", "toolkit/render"}, {Qt}},
        // The fill app rings sheet, drawn with the settings kit.
        {"apprings/qt", {"apprings", "kit/qt"}, {Qt}},
        // The update section's widgets and the what's-new sheet, drawn with the settings kit, and the
        // release notes' cards the changelog shows too.
        {"updates/qt", {"updates", "kit/qt", "toolkit/render"}, {Qt}},

        // The controller and the service interfaces it calls.
        {"app", {"app/ports", "kit", "settings/general", "duzi/panel", "apprings", "input", "input/vendor", "updates"}, {}},
        {"app/ports", {"model"}, {}},

        // Subsystems: plain C++ over platform interfaces.
        {"settings", {"model"}, {}},
        // The settings window's root state: pages, sub-tabs, the edited ring, the modal layer, the
        // events and requests it answers; the controller reached through its own interface.
        {"settings/root", {"kit", "duzi/panel"}, {}},
        // The General page's rules, the page bar and sub-tab bar rules, the window's placement, and the
        // whole-setup exchange; the controller is reached through a seam of its own.
        {"settings/general", {"kit", "apprings"}, {}},
        // The settings search: catalogue, folded index and ranking, the search panel's state.
        {"settings/search", {"kit"}, {}},
        {"settings/wallpaper", {"platform"}, {}},
        {"settings/preview", {"settings/root", "kit", "duzi/panel", "apprings"}, {}},
        // The App rings page's rules: sections, tiles, the tile menu and the dialogs' conversations.
        {"settings/apprings", {"kit", "settings/recording", "apprings", "input"}, {}},
        // The slot editor's view models: the slot card, the editor's write path and approvals, the
        // group slot editor, the symbol picker's search.
        {"settings/slots", {"settings/recording", "settings/root", "kit", "actions", "apprings", "icons"}, {}},
        // The one rule of key recording and the recorder's session over the application's key monitors.
        {"settings/recording", {"model", "platform"}, {}},
        // How a ring opens: the shortcut rows, ring menu, chips, button rows and mouse feel, over a
        // seam of their own that the program adapts the controller to.
        {"settings/opening", {"settings/recording", "settings/root", "kit", "input", "input/vendor"}, {}},
        // A ring's look and motion as the look sub-tabs and the Effects page edit them.
        {"settings/look", {"settings/root", "duzi/panel"}, {}},
        // The colour pickers' maths, the colour code field, the tint and light colour rules.
        {"settings/colour", {"kit", "model"}, {}},
        // The settings window's design system and window look as plain rules, tables and geometry.
        {"kit", {"model/json", "platform", "toolkit/layer"}, {}},
        {"menubar", {"model", "updates"}, {}},
        {"tour", {"kit"}, {}},
        // The designs' drawing pieces answer the view's design seam, so they sit above it; the
        // per-design records they and the panel read stay below the panel.
        {"duzi/designs/pieces", {"duzi/view"}, {}},
        {"duzi/view", {"duzi/panel", "duzi/designs", "toolkit/layer"}, {}},
        {"duzi/panel", {"duzi/designs", "diagnostics", "model", "toolkit/animation"}, {}},
        {"duzi/designs", {"model", "toolkit/layer"}, {}},
        {"apprings", {"apprings/presets", "model/json"}, {}},
        // App presets: the built-in command tables, the button planner and the refresh of app rings,
        // pure functions over the menus' vocabulary.
        {"apprings/presets", {"apprings/menus"}, {}},
        // Other apps' menus: it answers the action runner's seam for pressing them.
        {"apprings/menus", {"actions", "model/json"}, {}},
        {"actions", {"diagnostics", "model"}, {}},
        // Vendor button commands: the catalogue of mice, their words, and the service that sends them.
        {"input/vendor", {"model", "platform"}, {}},
        // HID++ 2.0 bookkeeping and the driver of Logitech controls, over a report seam.
        {"input/hidpp", {"input", "platform"}, {}},
        // The keyboard lock for cleaning: its states, watches and card rules over platform seams.
        {"actions/lock", {"diagnostics", "model"}, {}},
        {"input", {"model", "platform"}, {}},
        {"icons", {"model", "platform", "toolkit/layer"}, {}},
        {"sound", {"model", "platform", "toolkit/layer"}, {}},
        {"updates", {"model", "platform"}, {}},

        // The one log, crash reports, launch diagnostics: above the platform, below the subsystems
        // that log.
        {"diagnostics", {"platform"}, {}},

        // Platform implementations: the real ones and the in-memory fakes.
        {"platform/x11", {"platform"}, {Qt, X11}},
        {"platform/linux", {"platform"}, {Qt, X11, Udev, Hidraw, PulseAudio, DBus, AtSpi}},
        {"platform/fake", {"platform"}, {}},

        // The configuration model and its stored form. The model asks nothing of the platform: what
        // it needs to know about the machine comes in through interfaces in base.
        {"model/json", {"model"}, {}},
        {"model", {"base"}, {}},
        {"platform", {"base"}, {}},

        // The drawing toolkit: plain values down to the one Qt renderer.
        {"toolkit/render", {"toolkit/layer"}, {Qt, X11}},
        // The program's own font files and the rule that names a face for a size and weight; the
        // headers are plain, registration with Qt's font database happens inside.
        {"toolkit/fonts", {}, {Qt}},
        {"toolkit/layer", {"toolkit/animation"}, {}},
        {"toolkit/animation", {"base"}, {}},

        {"base", {}, {}},
    });
}

std::vector<Exemption> pendingExemptions()
{
    // Includes the table forbids but that are allowed for now, each with the reason; keep it empty.
    return {};
}

} // namespace vorn::architecture
