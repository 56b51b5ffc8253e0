/*
 * Runs one shortcut row against the host's configuration. toggleRecording() starts the recorder,
 * which hands each combination to take(); that either stores it through write() or leaves a
 * refusal and returns false. note() then picks the sentence to show from the lock, the refusal and
 * the host's claims, while keystroke() reads the stored value afresh each time.
 */
#include "settings/opening/DuziShortcutRowModel.h"

#include "model/DuziConfigurationStructure.h"
#include "model/DuziKeyNames.h"
#include "settings/opening/DuziOpeningText.h"

namespace vorn {

// The recorder's callbacks capture this, so the row has to stay at the address where it was built;
// the deleted copy operations see to that.
DuziShortcutRowModel::DuziShortcutRowModel(DuziOpeningHost& host, DuziKeyEventMonitors& monitors, DuziGroup group,
                                           DuziShortcutRowRole role)
    : host_(host), group_(std::move(group)), role_(role),
      recorder_(monitors, recordedFlags, [this](const DuziKeystroke& pressed) { return take(pressed); })
{
    recorder_.onCancel = [this] { refusal_.reset(); };
}

// Looks the ring up by id on each call, so edits made after the row was built show up; the stored
// copy serves only when the id is no longer found.
DuziGroup DuziShortcutRowModel::liveDuzi() const
{
    if (const DuziGroup* live = vorn::group(host_.configuration(), group_.id)) return *live;
    return group_;
}

std::optional<DuziKeystroke> DuziShortcutRowModel::keystroke() const
{
    return keystrokeField(liveDuzi(), role_);
}

bool DuziShortcutRowModel::locked() const
{
    return host_.editingProfileID().has_value() && role_ != DuziShortcutRowRole::automatic;
}

std::string DuziShortcutRowModel::keysText(const DuziKeystroke& keystroke)
{
    return DuziKeyNames::modifierString(keystroke.modifiers & DuziKeystroke::deviceIndependentMask) + DuziKeyNames::keyString(keystroke.keyCode);
}

std::string DuziShortcutRowModel::ownerName(const DuziShortcutRowClaim& claim, const std::vector<DuziGroup>& rings)
{
    std::string name = "another ring";
    for (const DuziGroup& ring : rings)
        if (ring.id == claim.groupID) {
            name = ring.name;
            break;
        }
    return name + std::string(ownerSuffix(claim.role));
}

// The first reason that applies wins: the lock, then the last refusal, then a lost conflict, then
// a claim the desktop refused. With no keystroke set, the last two are skipped and the plain
// caption is given.
std::string DuziShortcutRowModel::note() const
{
    if (locked()) return "Set shortcuts on one of your own rings: an app's ring takes its shortcuts from them.";
    if (refusal_) return *refusal_;
    const auto own = keystroke();
    const std::string caption = roleCaption(role_, host_.appProfiles().isEnabled);
    if (!own) return caption;
    for (const DuziShortcutRowConflict& conflict : host_.shortcutConflicts())
        for (const DuziShortcutRowClaim& loser : conflict.losers)
            if (loser.groupID == group_.id && loser.role == role_)
                return ownerName(conflict.winner, host_.ownConfiguration().groups) + " already uses " +
                       keysText(*own) + ", so this one is not active. Record another.";
    for (const DuziShortcutRowClaim& refused : host_.refusedShortcutClaims())
        if (refused.groupID == group_.id && refused.role == role_)
            return branded("The desktop would not give Vorn ") + keysText(*own) + ": another app holds it. Record another.";
    return caption;
}

void DuziShortcutRowModel::toggleRecording()
{
    // Tested before the lock, so a running recording can still be stopped if the row has become
    // locked meanwhile.
    if (isRecording()) {
        recorder_.stop(); // a second press cancels and changes nothing
        return;
    }
    if (locked()) return;
    refusal_.reset();
    recorder_.toggle();
}

void DuziShortcutRowModel::stopRecording()
{
    recorder_.stop();
}

bool DuziShortcutRowModel::take(const DuziKeystroke& pressed)
{
    const std::vector<DuziGroup>& rings = host_.ownConfiguration().groups;
    for (DuziShortcutRowRole role : allShortcutRowRoles)
        for (const DuziGroup& ring : rings) {
            // Leaves out this row's own slot, so recording the same keys again is no clash. The
            // ring's other roles are still compared.
            if (ring.id == group_.id && role == role_) continue;
            const auto& held = keystrokeField(ring, role);
            // Both sides masked: a stored keystroke with extra flag bits (an imported file, a
            // caps-lock bit) is still the same combination.
            if (!held || held->keyCode != pressed.keyCode ||
                (held->modifiers & recordedFlags) != (pressed.modifiers & recordedFlags))
                continue;
            refusal_ = keysText(pressed) + " is already used by " + ownerName({ring.id, role, *held}, rings) +
                       ". Press other keys.";
            // A refusal does not itself start or end recording, so the listener is told by hand
            // and can show the new note.
            if (recorder_.onStateChange) recorder_.onStateChange();
            return false;
        }
    refusal_.reset();
    // Flags outside the mask are dropped before storing, so Ctrl+K pressed with caps lock on is
    // kept as plain Ctrl+K.
    write(DuziKeystroke{pressed.keyCode, pressed.modifiers & recordedFlags});
    return true;
}

void DuziShortcutRowModel::clear()
{
    if (locked()) return;
    refusal_.reset();
    write(std::nullopt);
}

// The edit captures the id, role and value by copy, so it does not depend on this row when it
// runs. An id that is not in the configuration changes nothing, and an empty value clears the
// slot.
void DuziShortcutRowModel::write(std::optional<DuziKeystroke> value)
{
    const Uuid id = group_.id;
    const DuziShortcutRowRole role = role_;
    host_.editConfiguration([id, role, value](DuziConfiguration& configuration) {
        for (DuziGroup& ring : configuration.groups)
            if (ring.id == id) {
                keystrokeField(ring, role) = value;
                return;
            }
    });
}

} // namespace vorn
