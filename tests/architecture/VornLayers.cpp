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
        {"updates", {"diagnostics", "model"}, {}},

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
    // Includes the table forbids but that are allowed for now, each with the reason; keep it empty.
    return {};
}

} // namespace vorn::architecture
