// The small edit actions of the settings window: rename, edit an app's ring, reset everything, show
// the ring, and the General page's login switch.
#include "settings/root/DuziSettingsView.h"

#include "base/Graphemes.h"
#include "platform/Defaults.h"
#include "kit/VornInterface.h"
#include "settings/root/DuziSettingsSubTabs.h"

namespace vorn {

namespace {

// Strips whitespace from both ends. For text made only of blanks, start meets end and the result
// is empty, which renameDuzi takes as no name.
std::string trimmed(const std::string& text)
{
    const auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && space(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && space(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

} // namespace

void DuziSettingsView::renameSelectedDuzi(const std::string& name)
{
    renameDuzi(name, selectedDuzi().id);
}

void DuziSettingsView::renameDuzi(const std::string& name, const Uuid& ringID)
{
    // Trimming comes before the cut, so leading blanks do not use up the 28 characters. The limit
    // equals the one in shortenedRingName, so a name set here fits its tab whole. A blank name
    // leaves the ring as it was.
    const std::string fresh = graphemePrefix(trimmed(name), 28);
    if (fresh.empty()) return;
    DuziSettingsController& controller = services_.controller;
    controller.editConfiguration([&](DuziConfiguration& configuration) {
        for (DuziGroup& ring : configuration.groups) {
            if (ring.id != ringID) continue;
            ring.name = fresh;
            break;
        }
    });
    // An app ring is named after its first ring.
    if (const auto profile = controller.editingProfileID()) {
        // Read after the edit, from the live configuration, which holds the app ring's own rings
        // while one is edited.
        const auto& rings = controller.configuration().value().groups;
        if (!rings.empty() && rings.front().id == ringID) controller.renameAppRing(*profile, fresh);
    }
    changed();
}

void DuziSettingsView::editAppDuzi(const Uuid& profileID)
{
    DuziSettingsController& controller = services_.controller;
    // This call must come first: it makes the app ring's configuration the live one, and the first
    // ring selected below is taken from there.
    controller.editAppDuzi(profileID);
    controller.markChosenByHand();
    selectedSlot_.reset();
    const auto& rings = controller.configuration().value().groups;
    selectedGroupID_ = rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id);
    subTabs_[DuziSettingsPage::rings] = 0;
    setPage(DuziSettingsPage::rings);
}

const std::vector<const char*>& DuziSettingsView::resetRemovedKeys()
{
    static const std::vector<const char*> keys{"vorn.gestureMiddleClick", "vorn.wheelRatchet", "vorn.smoothScrolling"};
    return keys;
}

void DuziSettingsView::resetEverything()
{
    DuziSettingsController& controller = services_.controller;
    controller.unlockKeyboard();
    controller.resetAppRings();
    controller.resetConfiguration();
    services_.interface.resetToDefaults();
    for (const char* key : resetRemovedKeys()) (void)services_.defaults.remove(key);
    // Every setting goes back: the stored mouse settings too, so a later export carries none.
    controller.clearMouseSettings();
    // The selection is read only after the resets, because the earlier ring id need not exist in
    // the fresh configuration.
    const auto& rings = controller.configuration().value().groups;
    selectedGroupID_ = rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id);
    selectedSlot_.reset();
    changed();
}

void DuziSettingsView::showTheRing()
{
    services_.controller.openDuzi(selectedDuzi().id);
}

void DuziSettingsView::selectImported(std::optional<Uuid> firstRing)
{
    selectedGroupID_ = firstRing;
    selectedSlot_.reset();
    subTabs_[DuziSettingsPage::rings] = 0;
    changed();
}

void DuziSettingsView::setOpensAtLogin(bool on, const std::function<void(const std::string&)>& report)
{
    const std::optional<std::string> message = services_.controller.setOpensAtLogin(on);
    // Whatever was asked, the switch shows what the entry now says.
    opensAtLogin_ = services_.controller.opensAtLogin();
    changed();
    // The callback runs after the switch has been refreshed, so the message appears next to the
    // real state. Without a message or a callback nothing is reported.
    if (message && report) report(*message);
}

void DuziSettingsView::refreshOpensAtLogin()
{
    opensAtLogin_ = services_.controller.opensAtLogin();
    changed();
}

void DuziSettingsView::refreshScreenCapture()
{
    screenCaptureGranted_ = services_.screenCaptureGranted();
    changed();
}

bool DuziSettingsView::previewHintVisible(bool capturedLive) const
{
    // A grant, a live capture or a dismissal just made hides the hint whatever the page.
    if (screenCaptureGranted_ || capturedLive || previewHintDismissedNow_) return false;
    // Stored counts of 0, 1 and 2 still allow the hint; the third dismissal makes the count 3 and
    // keeps it away for good.
    if (previewHintDismissals_ > 2 || showsWelcomeTour_) return false;
    if (modal_.whatsNew() || modal_.showsChangelog() || modal_.showsTroubleshooting()) return false;
    return page_ == DuziSettingsPage::rings;
}

void DuziSettingsView::dismissPreviewHint()
{
    previewHintDismissedNow_ = true;
    // The flag hides the hint now, while the stored count carries over to later windows through
    // the constructor.
    ++previewHintDismissals_;
    (void)services_.defaults.setInteger(kPreviewHintKey, previewHintDismissals_);
    changed();
}

void DuziSettingsView::allowScreenRecording()
{
    previewHintAsked_ = true;
    // Both hooks are optional. Without a request hook the current grant serves as the answer, and
    // the settings pane is opened only when that answer is no. The grant is then read again
    // instead of relying on the answer.
    const bool granted = services_.requestScreenCapture ? services_.requestScreenCapture() : services_.screenCaptureGranted();
    if (!granted && services_.openScreenCapturePane) services_.openScreenCapturePane();
    screenCaptureGranted_ = services_.screenCaptureGranted();
    changed();
}

} // namespace vorn
