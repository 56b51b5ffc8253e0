/*
 * Turns an open request into one panel call. openDuzi settles the main ring, then the app, lets
 * the app rings make or refresh that app's ring, and only then asks for the app ring to show, so a
 * ring made on demand can serve the same request. Menu availability is applied to a copy, a log
 * line is written, and the panel presents or toggles. The last app, the open stamp and the shown
 * identity persist between requests, and the identity helps choose between presenting and
 * toggling.
 */
#include "app/DuziRingOpener.h"

#include "diagnostics/DuziLog.h"
#include "app/ports/DuziPermissionChecks.h"
#include "base/Scheduler.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziPlacement.h"

#include <charconv>
#include <cstdio>

namespace vorn {

namespace {

std::string hex(std::uint64_t value)
{
    // Holds 0x, up to sixteen digits and the terminator, 19 characters at most.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
    return buffer;
}

std::string upperShortID(const Uuid& id)
{
    std::string text = id.toString().substr(0, 8);
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Counts the non-empty slots of each layer, so two layers with 3 and 0 filled slots give [3, 0].
std::string seatCounts(const DuziGroup& ring)
{
    std::string text = "[";
    for (std::size_t i = 0; i < ring.layers.size(); ++i) {
        std::size_t used = 0;
        for (const auto& slot : ring.layers[i].slots) used += slot.kind != DuziActionKind::empty;
        if (i) text += ", ";
        text += std::to_string(used);
    }
    return text + "]";
}

const char* boolText(bool value) { return value ? "true" : "false"; }

} // namespace

DuziRingOpener::DuziRingOpener(DuziRingOpenerServices services) : services_(std::move(services)) {}

std::string DuziRingOpener::triggerText(const DuziTriggerKind& trigger)
{
    if (const auto* keys = trigger.keyboardHold()) return "keyboard(" + hex(keys->modifiers) + ")";
    if (const auto* mouse = std::get_if<DuziTriggerKind::Mouse>(&trigger.value))
        return "mouse(" + std::to_string(mouse->button) + ")";
    if (const auto* device = trigger.device())
        return "hid(page=" + std::to_string(device->signature.usagePage) + " usage="
             + std::to_string(device->signature.usage) + " device=" + device->signature.deviceName + ")";
    return "programmatic";
}

std::string DuziRingOpener::decimalText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Whole numbers come out of to_chars bare, so 1 becomes 1.0. The n catches inf and nan, and an
    // exponent form is left as it is.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

void DuziRingOpener::openDuzi(const DuziOpenRequest& request)
{
    // Taken before any other work, so the press time handed to the panel precedes the lookups and
    // ring making below.
    const double requestTime = services_.scheduler.now();
    const DuziConfiguration& main = services_.mainConfiguration();

    // The ring: by identity in the main configuration; a ring of the app ring being edited stands for
    // the main ring at its position; anything else for the first main ring.
    const DuziGroup* found = group(main, request.ring);
    if (!found) {
        // With three main rings, index 2 here maps to main.groups[2], while index 3 falls back to
        // the first ring.
        const auto position = indexOf(services_.liveConfiguration(), request.ring);
        if (position && *position < main.groups.size())
            found = &main.groups[*position];
        else if (!main.groups.empty())
            found = &main.groups.front();
    }
    if (!found) {
        services_.log.error("DUZI OPEN FAILED: no ring found for id " + request.ring.toString() + " ("
                            + std::to_string(main.groups.size()) + " rings exist)");
        return;
    }
    const DuziGroup ring = *found;

    auto& appRings = services_.appRings;
    const auto foundApp = appRings.appForOpen();
    const auto edited = appRings.appBeingEdited();

    std::optional<std::string> bundleID = request.bundleID;
    // An app named by the request wins. Otherwise a programmatic request prefers the app being
    // edited, and the remaining cases take the app found for opening, if there is one.
    if (!bundleID) {
        if (request.trigger.isProgrammatic() && edited)
            bundleID = edited;
        else if (foundApp)
            bundleID = foundApp->bundleID;
    }

    // Read before makeOnOpen, so an app whose first ring is made by this very request is still
    // logged as appDuzi=none.
    const bool hadProfile = bundleID && appRings.hasProfile(*bundleID);
    if (bundleID) {
        if (request.scope != DuziOpenScope::global && !appRings.isEditingAppRing() && appRings.appRingsOn()
            && !appRings.isSwitchedOff(*bundleID) && appRings.wantsMakeOnOpen(*bundleID, main)) {
            // An app's own button names its app; it only refreshes a ring that app already has.
            if (request.bundleID) {
                if (hadProfile) appRings.makeOnOpen(appRings.runningApp(*bundleID).value_or(DuziOpenApp{*bundleID, {}}), main);
            } else {
                appRings.makeOnOpen(foundApp ? *foundApp : DuziOpenApp{*bundleID, {}}, main);
            }
        }
        appRings.noteRecent(*bundleID);
    }
    // Updated even when no app was found, or when an appOnly request ends below with nothing
    // opened. A request that found no ring returns earlier and leaves both values alone.
    lastDuziTarget_ = bundleID;
    duziOpenStamp.set(duziOpenStamp.value() + 1);

    const auto appRing = request.scope == DuziOpenScope::global ? std::nullopt
                                                                : appRings.statusForOpen(ring, main, bundleID);
    if (request.scope == DuziOpenScope::appOnly && !appRing) {
        services_.log.info("APP-DUZI SHORTCUT: no app ring for the front app (reason="
                           + appRings.openOutcome(ring, main, bundleID) + "); nothing opened");
        return;
    }
    // These point into locals or the main configuration. The marked copies are declared outside
    // the block that fills them so that they live until the panel call.
    const DuziGroup* ringToShow = appRing ? &appRing->first : &ring;
    const DuziConfiguration* configurationToShow = appRing ? &appRing->second : &main;
    // Menu-command slots the app does not offer now are marked in a copy for the panel; the stored
    // configuration and app rings never see the marks.
    std::optional<DuziGroup> markedRing;
    std::optional<DuziConfiguration> markedConfiguration;
    if (bundleID && request.scope != DuziOpenScope::global && services_.menuAvailability
        && appRings.hasProfile(*bundleID)) {
        markedRing = services_.menuAvailability->checkAvailability(*ringToShow, *bundleID);
        if (*markedRing != *ringToShow) {
            markedConfiguration = *configurationToShow;
            // The panel receives the ring and its configuration together, so the marked ring
            // replaces its stored twin by id and the two agree.
            for (auto& group : markedConfiguration->groups)
                if (group.id == markedRing->id) {
                    group = *markedRing;
                    break;
                }
            ringToShow = &*markedRing;
            configurationToShow = &*markedConfiguration;
        }
    }
    const DuziGroup& shownRing = *ringToShow;
    const DuziConfiguration& shownConfiguration = *configurationToShow;

    // Counted from one in the log line; 0 means the shown ring is not in the shown configuration.
    std::size_t position = 0;
    if (const auto index = indexOf(shownConfiguration, shownRing.id)) position = *index + 1;
    const std::string appStatus = hadProfile ? appRings.openOutcome(ring, main, bundleID) : "none";
    services_.log.info(
        "DUZI-OPEN requested scope=" + std::string(caseName(request.scope)) + " trigger=" + triggerText(request.trigger)
        + " duziNumber=" + std::to_string(position) + " duziID=" + upperShortID(shownRing.id) + " appDuzi=" + appStatus
        + " theme=" + std::string(duziCaseName(shownConfiguration.appearance.theme))
        + " glass=" + decimalText(shownConfiguration.appearance.glass)
        + " liquid=" + boolText(shownConfiguration.appearance.liquidGlass) + " scale=" + decimalText(shownConfiguration.scale)
        + " layers=" + std::to_string(shownRing.layers.size()) + " seats=" + seatCounts(shownRing)
        + " placement=" + std::string(duziCaseName(shownConfiguration.placement))
        + " accessibility=" + boolText(services_.permissions.isTrustedForInput())
        + " inputMonitoring=" + boolText(services_.permissions.canReadDevices())
        + " memory=" + (services_.footprint ? services_.footprint() : std::string("?")));

    const std::string identity = appRing ? *bundleID : "default";
    auto& panel = services_.panel();
    // Presents when the panel's root already has this ring id but the last identity differs, say
    // "default" before and an app now. The same identity, or another ring id, goes to toggle. The
    // comparison has to come before the identity is overwritten on the next line.
    const bool present = panel.rootDuziID() == shownRing.id && shownDuziIdentity_ != identity;
    shownDuziIdentity_ = identity;
    panel.setPressedAt(requestTime);
    if (present)
        panel.presentDuzi(shownRing, shownConfiguration, request.trigger, request.screen);
    else
        panel.toggleDuzi(shownRing, shownConfiguration, request.trigger, request.screen);
}

} // namespace vorn
