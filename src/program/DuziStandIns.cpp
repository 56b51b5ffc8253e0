#include "program/DuziStandIns.h"

#include "diagnostics/DuziLogFile.h"

namespace vorn {

DuziStandInNotes::DuziStandInNotes(DuziLogFile& logFile, std::string service)
    : logFile_(logFile), service_(std::move(service))
{
}

void DuziStandInNotes::note(std::string_view what)
{
    if (!noted_.emplace(what).second) return;
    logFile_.logLine("info", service_ + ": " + std::string(what) + " (not built yet)");
}

void DuziStandInTriggerClaims::rebuild(const DuziConfiguration&, const DuziConfiguration&)
{
    notes_.note("shortcuts and buttons are not claimed, no hot keys are registered");
}

void DuziStandInTriggerClaims::unregisterAll()
{
    notes_.note("no hot keys to unregister");
}

void DuziStandInPanel::prewarm(const DuziGroup&, const DuziConfiguration&)
{
    notes_.note("no panel to warm up");
}

void DuziStandInPanel::closeShownRing(std::string_view)
{
    notes_.note("no ring is shown");
}

} // namespace vorn
