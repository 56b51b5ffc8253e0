#pragma once
// One shortcut row of the Shortcut sub-tab: the ring's keystroke for one role, the caption that
// explains it or says why it is not in force, recording the next combination (refused when one of the
// user's own rings already holds it), and clearing. Writes go through the host's configuration edit;
// what the controller makes of them comes back through its conflicts and refused claims.

#include "settings/opening/DuziOpeningHost.h"
#include "settings/recording/DuziKeyRecorder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziShortcutRowModel {
public:
    // The only flags a recorded shortcut keeps: shift, control, option (Alt) and command (Super).
    static constexpr std::uint64_t recordedFlags = DuziKeyRecording::shortcutMask;

    // While recording, the application's key presses go to the row through `monitors`.
    DuziShortcutRowModel(DuziOpeningHost& host, DuziKeyEventMonitors& monitors, DuziGroup group, DuziShortcutRowRole role);
    DuziShortcutRowModel(const DuziShortcutRowModel&) = delete;
    DuziShortcutRowModel& operator=(const DuziShortcutRowModel&) = delete;

    DuziShortcutRowRole role() const { return role_; }
    const DuziGroup& group() const { return group_; }
    bool isRecording() const { return recorder_.isRecording(); }
    // Called after recording starts or ends.
    void setStateChanged(std::function<void()> changed) { recorder_.onStateChange = std::move(changed); }
    const std::optional<std::string>& refusal() const { return refusal_; }

    // The ring as the configuration holds it now, else the ring the row was made with.
    DuziGroup liveDuzi() const;
    std::optional<DuziKeystroke> keystroke() const;
    // An app ring is being edited and this row is not the plain shortcut: nothing can be set here.
    bool locked() const;
    std::string note() const;
    std::string recordTitle() const { return isRecording() ? "Press the keys…" : "Record"; }

    void toggleRecording();
    void stopRecording();
    void clear();

    // "Work's global shortcut", or "another ring's …" when the ring is not in the list.
    static std::string ownerName(const DuziShortcutRowClaim& claim, const std::vector<DuziGroup>& rings);
    // The modifier glyphs (⌃ ⌥ ⇧ ⌘) and the key's name.
    static std::string keysText(const DuziKeystroke& keystroke);

private:
    // A combination the recorder passed on: written, or refused when one of the own rings holds it.
    bool take(const DuziKeystroke& pressed);
    void write(std::optional<DuziKeystroke> value);

    DuziOpeningHost& host_;
    DuziGroup group_;
    DuziShortcutRowRole role_;
    std::optional<std::string> refusal_;
    DuziKeyRecorder recorder_;
};

} // namespace vorn
