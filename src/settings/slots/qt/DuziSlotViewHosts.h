#pragma once
// What the slot card's widgets are given besides the plain services: the prompt center their menus
// and dialogs open in, the popout presenter, and the components other parts of the program make and
// the form only hosts (the run editor, the icon chooser and colour row, the tint picker). A
// component without a factory leaves its row out.

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"
#include "model/DuziTint.h"
#include "settings/root/qt/DuziModalLayerView.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vorn {

class DuziPromptCenter;
class Scheduler;

// A hosted component: its widget and how it is handed the live slot after each change.
struct DuziHostedSlotComponent {
    QWidget* widget = nullptr;
    std::function<void(const DuziAction& live, const DuziConfiguration& configuration)> setLive;
};

using DuziSlotEdit = std::function<void(const std::function<void(DuziAction&)>&)>;

struct DuziTintPickerRequest {
    DuziTint selection = DuziTint::white;
    std::string customColour;
    std::function<void(DuziTint)> onSelect;
    std::function<void(const std::string&)> onCustomColourChange;
    double spacing = 8;
    bool spreads = false;
    DuziTint defaultTint = DuziTint::white;
};

struct DuziSlotViewHosts {
    DuziPromptCenter& prompts;
    // The widget the prompt layer covers; menus are placed in its coordinates. May be null.
    QWidget* promptSpace = nullptr;
    // Shows a popout over the settings page (none closes it); empty outside the settings window.
    std::function<void(std::optional<std::pair<std::string, DuziPopoutFactory>>)> presentPopout;

    std::function<DuziHostedSlotComponent(const DuziAction& live, DuziSlotEdit edit, QWidget* parent)> runEditor;
    std::function<DuziHostedSlotComponent(const DuziAction& live, const DuziConfiguration& configuration,
                                          DuziSlotEdit edit, QWidget* parent)>
        iconChooser;
    std::function<DuziHostedSlotComponent(const DuziAction& live, const DuziConfiguration& configuration,
                                          DuziSlotEdit edit, QWidget* parent)>
        iconColourRow;
    // The symbol colour's tint picker; its row is left out until one is plugged in here.
    std::function<QWidget*(const DuziTintPickerRequest& request, QWidget* parent)> tintPicker;
    // The main thread's timers, for the scroll indicators of what the card opens; may be null.
    Scheduler* scheduler = nullptr;
};

} // namespace vorn
