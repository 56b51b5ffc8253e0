#include "program/DuziStandIns.h"

#include "diagnostics/DuziLogFile.h"
#include "model/DuziBrand.h"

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

void DuziStandInAppRingSet::startTracking()
{
    notes_.note("the app in front is not followed");
}

bool DuziStandInAppRingSet::loadStored(Defaults&, bool, const DuziConfiguration&)
{
    notes_.note("stored app rings are left as they are");
    return false;
}

void DuziStandInSettingsWindow::show()
{
    open_ = true;
    logFile_.logLine("info", "settings window: asked to show; " + DuziBrand::name
                                 + " has no settings window yet, so nothing is shown");
}

void DuziStandInUpdatePrompt::ask(const DuziPromptRequest& request, std::function<void(std::size_t)> answer)
{
    logFile_.logLine("info", "updates: " + DuziBrand::name + " has no settings window yet to ask \"" + request.message
                                 + "\"; the answer is \"" + (request.buttons.empty() ? "" : request.buttons.back()) + "\"");
    if (!request.buttons.empty()) answer(request.buttons.size() - 1);
}

void DuziStandInWallpaperCache::start()
{
    notes_.note("no desktop picture behind the preview");
}

} // namespace vorn
