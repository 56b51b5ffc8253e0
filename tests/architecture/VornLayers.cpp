#include "VornLayers.h"

namespace vorn::architecture {

namespace {

using enum HeaderFamily;

} // namespace

LayerTable vornLayers()
{
    // Top to bottom. A row lists only the folders directly below it; what those reach it reaches
    // too. Folders still to come have their rows already, so new code lands in its place.
    return LayerTable({
        // The entry point and the composition root: the only code that picks the real X11 and
        // Linux implementations (or the fakes) and joins subsystems to each other.
        {"", {"program"}, {Qt}},
        {"program",
         {"app/qt", "actions/qt", "duzi/panel/qt", "settings/qt", "menubar/qt", "tour/qt",
          "platform/x11", "platform/linux", "platform/fake"},
         {Qt, X11, Udev, Hidraw, PulseAudio, DBus, AtSpi}},

        // Qt windows and glue, kept apart so that the logic beside them needs no Qt.
        {"app/qt", {"app", "toolkit/render"}, {Qt}},
        {"actions/qt", {"actions", "toolkit/render"}, {Qt}},
        {"duzi/panel/qt", {"duzi/panel", "duzi/view", "toolkit/render"}, {Qt}},
        {"settings/qt", {"settings", "toolkit/render"}, {Qt}},
        {"menubar/qt", {"menubar", "toolkit/render"}, {Qt}},
        {"tour/qt", {"tour", "toolkit/render"}, {Qt}},

        // The controller and the service interfaces it calls.
        {"app",
         {"app/ports", "settings", "menubar", "tour", "duzi/panel", "duzi/view", "apprings", "actions",
          "input", "icons", "sound", "updates"},
         {}},
        {"app/ports", {"diagnostics", "model"}, {}},

        // Subsystems: plain C++ over platform interfaces.
        {"settings", {"duzi/view", "apprings", "actions", "input", "icons", "sound", "updates"}, {}},
        {"menubar", {"diagnostics", "model"}, {}},
        {"tour", {"duzi/view", "diagnostics"}, {}},
        {"duzi/view", {"duzi/panel", "duzi/designs", "toolkit/layer"}, {}},
        {"duzi/panel", {"duzi/designs", "diagnostics", "model", "toolkit/animation"}, {}},
        {"duzi/designs", {"model", "toolkit/layer"}, {}},
        {"apprings", {"icons", "diagnostics", "model/json"}, {}},
        {"actions", {"diagnostics", "model/json"}, {}},
        {"input", {"diagnostics", "model"}, {}},
        {"icons", {"diagnostics", "model"}, {}},
        {"sound", {"diagnostics", "model"}, {}},
        {"updates", {"diagnostics"}, {}},

        // The one log, crash reports, launch diagnostics: above the platform, below every subsystem.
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
        {"toolkit/layer", {"toolkit/animation"}, {}},
        {"toolkit/animation", {"base"}, {}},

        {"base", {}, {}},
    });
}

std::vector<Exemption> pendingExemptions()
{
    // >>> TO EMPTY after the composition-root branch is merged: every row below is removed by it.
    // An empty include stands for every forbidden include of the file.
    const std::string root = "composition root (src/program, src/app/qt)";
    return {
        {"actions/qt/DuziProgramActionsWiring.h", "app/DuziActionRunnerService.h", root},
        {"actions/qt/DuziProgramActionsWiring.h", "app/DuziLog.h", root},
        {"actions/qt/DuziProgramActions.h", "platform/linux/LinuxWorkspace.h", root},
        {"apprings/DuziAppRingOpening.h", "app/DuziOpenAppRings.h", root},
        {"duzi/panel/qt/DuziPanelAssembly.cpp", "platform/x11/X11KeyboardGrab.h", root},
        {"duzi/panel/qt/DuziInputOnlyCatcher.h", "platform/x11/X11InputCatcher.h", root},
        // The program's Qt glue, which moves to src/app/qt.
        {"app/DuziHUD.cpp", "", root},
        {"app/DuziQuitSignals.cpp", "", root},
        {"app/DuziQuitSignals.h", "", root},
        {"app/DuziSingleInstance.cpp", "", root},
        {"app/DuziSingleInstance.h", "", root},
        {"app/DuziSystemObservers.cpp", "", root},
        {"app/DuziSystemObservers.h", "", root},
        {"app/DuziTrayStatusItem.cpp", "", root},
        {"app/DuziTrayStatusItem.h", "", root},
    };
    // <<< TO EMPTY
}

} // namespace vorn::architecture
