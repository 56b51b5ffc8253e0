#pragma once
// The slot card and the symbol picker of the settings window's rings page: registered with the
// window's hosted views, over the window's controller, the action approvals, the window's open panel
// and prompt center, the key monitors of the recorders, and the command suggestions read from the
// running app's menus on a queue of their own.

#include "base/SerialQueue.h"

#include <memory>
#include <string>

class QWidget;

namespace vorn {

class DuziApprovals;
class DuziMenuCommandService;
class DuziQtKeyEventMonitors;
class DuziRunApprovals;
struct DuziSlotEditorServices;
class ProgramPlatform;
class SettingsWindowWiring;
struct DuziHostedContext;

class SlotEditorWiring {
public:
    SlotEditorWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DuziApprovals& approvals,
                     DuziMenuCommandService* menus, std::string home);
    ~SlotEditorWiring();
    SlotEditorWiring(const SlotEditorWiring&) = delete;
    SlotEditorWiring& operator=(const SlotEditorWiring&) = delete;

private:
    QWidget* makeCard(const DuziHostedContext& context);
    QWidget* makeSymbolPicker(const DuziHostedContext& context);
    DuziSlotEditorServices& services();

    SettingsWindowWiring& window_;
    ProgramPlatform& platform_;
    DuziApprovals& approvals_;
    DuziMenuCommandService* menus_;
    std::string home_;
    SerialQueue suggestions_{"vorn.slot-suggestions"};
    std::unique_ptr<DuziQtKeyEventMonitors> monitors_;
    std::unique_ptr<DuziSlotEditorServices> services_;
};

} // namespace vorn
