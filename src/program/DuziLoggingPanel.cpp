#include "program/DuziLoggingPanel.h"

#include "diagnostics/DuziLogFile.h"

namespace vorn {

void DuziLoggingPanel::presentDuzi(const DuziGroup& ring, const DuziConfiguration&, DuziTriggerKind trigger,
                                   std::optional<int>)
{
    logFile_.logLine("info", "panel stand-in: would show ring " + ring.id.toString() + " (" + ring.name + ")");
    shown_ = ring.id;
    trigger_ = trigger;
}

void DuziLoggingPanel::toggleDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                                  std::optional<int> menuBarScreen)
{
    if (shown_ == ring.id) {
        closeDuzi("toggle: same ring", true, false);
        return;
    }
    presentDuzi(ring, config, trigger, menuBarScreen);
}

void DuziLoggingPanel::closeDuzi(std::string_view reason, bool, bool)
{
    if (!shown_) return;
    logFile_.logLine("info", "panel stand-in: would close ring " + shown_->toString() + " (" + std::string(reason) + ")");
    shown_.reset();
    trigger_ = DuziTriggerKind::programmatic();
}

} // namespace vorn
