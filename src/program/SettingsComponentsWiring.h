#pragma once
// What the settings components that pages host need of the running program: the run slot editor's
// approvals, lists, icon search and fan ring; the icon chooser's open panel, PNG loader, dialogs,
// symbol lists and names; the fill sheet's controller, app-ring edit and log. The slot editor and the
// ring page build their components with these.

#include "actions/DuziActionRunEditor.h"
#include "apprings/DuziFillAppRingsSheet.h"
#include "icons/DuziIconChooser.h"

#include <QImage>

#include <string>

class QWidget;

namespace vorn {

class DuziApprovals;
class DuziController;
class DuziLogFile;
class DuziPromptCenter;
class Scheduler;
class Workspace;

namespace SettingsComponentsWiring {

DuziRunEditorServices runEditorServices(DuziController& controller, DuziApprovals& approvals, Scheduler& main,
                                        Workspace& workspace, const std::string& home);

// `presentPopout` is the settings window's popout presenter (none where it has none).
DuziIconChooserServices iconChooserServices(DuziPromptCenter& prompts, QWidget* dialogParent,
                                            std::function<void(std::optional<DuziIconPopout>)> presentPopout);

DuziFillSheetHost fillSheetHost(DuziController& controller, DuziLogFile& logFile);

// A target's name as the sheets show it: a desktop entry's Name, else the file's name.
std::string displayName(const std::string& path);
// The app icon of a file at 32 points (an empty image when it has none).
QImage appIcon(const std::string& path);

} // namespace SettingsComponentsWiring
} // namespace vorn
