/*
 * Edits one slot, found by ring id and index each time it is read or written. Changes run through
 * write(), which lets them work on a copy, settles whether opening the target gets an approval,
 * and stores the result. Typed targets put that approval off until endTyping(), so the other
 * actions that change the slot's kind, target or keys call it first. Key recording and suggestions
 * for an app feed into the same path.
 */
#include "settings/slots/DuziSlotEditor.h"

#include "actions/DuziActionRunEditor.h"
#include "actions/DuziOpenConcern.h"
#include "base/Graphemes.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziPathNames.h"
#include "model/DuziRunApprovals.h"
#include "model/DuziSlotKindChange.h"

#include <utility>

namespace vorn {

// Returns the key to approve, or nothing when the target raises no concern or the user did not set
// it here. Changing only the title of a slot whose target was never approved gives nothing;
// changing its target gives the new target's key.
std::optional<std::string> openApprovalToAdd(const DuziAction& before, const DuziAction& after, bool setHere,
                                             const DuziRunApprovals& approvals,
                                             const std::vector<std::string>& trustedFolders,
                                             const DuziFileTypes& types)
{
    if (after.kind == DuziActionKind::run) return std::nullopt;
    const DuziOpenTarget target = DuziActionEngine::openTarget(after);
    if (!DuziActionEngine::openConcern(target, trustedFolders, types)) return std::nullopt;
    bool counts = setHere || after.target != before.target || after.kind != before.kind;
    // The old slot's key is looked up but the new slot's key is returned, which carries an
    // approval over to the edited slot.
    if (!counts) {
        // Unchanged here: it only counts when the user had already approved it.
        counts = approvals.isApproved(DuziActionEngine::openApprovalKey(DuziActionEngine::openTarget(before)));
    }
    if (!counts) return std::nullopt;
    return DuziActionEngine::openApprovalKey(target);
}

DuziSlotEditor::DuziSlotEditor(DuziSlotEditorServices& services, Uuid groupID, DuziSlotIndex index, DuziAction action,
                               std::string position, bool isFanItem, std::function<void()> onDone)
    : services_(services), groupID_(groupID), index_(index), action_(std::move(action)), position_(std::move(position)),
      isFanItem_(isFanItem), onDone_(std::move(onDone))
{
}

DuziSlotEditor::~DuziSlotEditor()
{
    // The editor going away ends the typing, and with it the recording.
    endTyping();
    *alive_ = false;
    // The recorder's callbacks hold `this`, so it goes while the editor's members still exist.
    recorder_.reset();
}

// Falls back to action_ when the ring or seat is gone. Callers that must tell the two cases apart
// ask slotExists() first.
DuziAction DuziSlotEditor::liveAction() const
{
    if (const DuziGroup* ring = group(services_.controller.configuration().value(), groupID_))
        if (const DuziAction* slot = action(*ring, index_)) return *slot;
    return action_;
}

bool DuziSlotEditor::slotExists() const
{
    const DuziGroup* ring = group(services_.controller.configuration().value(), groupID_);
    return ring && action(*ring, index_);
}

void DuziSlotEditor::updateSlot(const Change& change)
{
    write(change, true);
}

// Does nothing if the ring or seat has gone. With approveNow the approval is settled within the
// edit; otherwise a changed target or kind only marks it as pending for endTyping().
void DuziSlotEditor::write(const Change& change, bool approveNow)
{
    services_.controller.editConfiguration([&](DuziConfiguration& configuration) {
        DuziGroup* ring = group(configuration, groupID_);
        if (!ring) return;
        DuziAction* slot = action(*ring, index_);
        if (!slot) return;
        const DuziAction before = *slot;
        // The change works on a copy so that before and after can be compared.
        DuziAction after = before;
        change(after);
        if (approveNow) {
            if (auto digest = openApprovalToAdd(before, after, false, services_.approvals, services_.trustedFolders,
                                              services_.fileTypes))
                services_.approvals.approve(*digest);
        } else if (after.target != before.target || after.kind != before.kind) {
            typedTargetPending_ = true;
        }
        // Comes last because it moves `after` away, which the comparison above still reads.
        setAction(*ring, std::move(after), index_);
    });
}

// Approval waits, or typing a path letter by letter could approve each unfinished path along the
// way.
void DuziSlotEditor::typeTarget(const std::string& text)
{
    write([&text](DuziAction& slot) { slot.target = text; }, false);
}

void DuziSlotEditor::typeText(const std::string& text)
{
    // Cut by graphemes, so a character made of several code points is not split at the limit.
    const std::string kept = graphemePrefix(text, textLimit);
    write([&kept](DuziAction& slot) { slot.target = kept; }, false);
}

void DuziSlotEditor::typeTitle(const std::string& text)
{
    updateSlot([&text](DuziAction& slot) { slot.title = text; });
}

// Approves the target as it stands once typing is over. Calling it again without new typing does
// nothing.
void DuziSlotEditor::endTyping()
{
    if (!typedTargetPending_) return;
    typedTargetPending_ = false;
    // Without this check liveAction() could return its fallback, and a slot that no longer exists
    // would be approved.
    if (!slotExists()) return;
    const DuziAction now = liveAction();
    // The typed changes are already stored, so before and after are the same; setHere is what
    // makes the target count.
    if (auto digest = openApprovalToAdd(now, now, true, services_.approvals, services_.trustedFolders, services_.fileTypes))
        services_.approvals.approve(*digest);
}

void DuziSlotEditor::changeKind(DuziActionKind kind)
{
    // Settles the typed target under the old kind, before the kind changes.
    endTyping();
    const DuziRunSpec::Engine engine =
        services_.defaultRunEngine ? services_.defaultRunEngine() : DuziActionEngine::defaultRunEngine();
    updateSlot([kind, engine](DuziAction& slot) {
        // Read before the kind changes, since that may add a run. A run the slot already had keeps
        // its engine.
        const bool hadRun = slot.run.has_value();
        // The qualifier is needed: a plain changeKind would find this class's own method.
        vorn::changeKind(slot, kind);
        // A new Action runs what this computer can run: a Command where no Shortcuts tool is installed.
        if (kind == DuziActionKind::run && !hadRun && slot.run) slot.run->engine = engine;
    });
}

// Fills the title only when it is empty, so Report.pdf gives "Report" but a title the user typed
// stays. The icon is replaced either way.
void DuziSlotEditor::applyChosenTarget(DuziAction& slot, const std::string& path)
{
    slot.target = path;
    if (slot.title.empty()) slot.title = pathNameWithoutExtension(path);
    slot.icon = DuziIcon::file(path);
}

void DuziSlotEditor::chooseSlotTarget()
{
    if (!services_.chooser) return;
    endTyping();
    const DuziActionKind kind = liveAction().kind;
    DuziItemChoice choice;
    choice.prompt = "Choose";
    choice.foldersAllowed = kind == DuziActionKind::file;
    choice.multiple = false;
    if (kind == DuziActionKind::app) {
        choice.startFolder = services_.applicationsFolder;
        choice.desktopEntriesOnly = true;
    }
    // A local share of the flag stays readable after the editor is destroyed; it must be checked
    // before any member is touched.
    const std::shared_ptr<bool> alive = alive_;
    const std::vector<std::string> chosen = services_.chooser->chooseItems(choice);
    // The panel runs modally; the editor may have gone while it was open.
    if (!*alive || chosen.empty() || chosen.front().empty()) return;
    const std::string path = chosen.front();
    updateSlot([&path](DuziAction& slot) { applyChosenTarget(slot, path); });
}

void DuziSlotEditor::emptySlot()
{
    endTyping();
    updateSlot([](DuziAction& slot) { slot = DuziAction::empty(); });
    // Called last, so nothing here uses the editor after the owner has reacted.
    if (onDone_) onDone_();
}

void DuziSlotEditor::toggleKeyRecording()
{
    if (!services_.keyMonitors) return;
    endTyping();
    // Made on first use and kept, so later calls toggle the same recorder.
    if (!recorder_) {
        recorder_ = std::make_unique<DuziKeyRecorder>(*services_.keyMonitors, DuziKeyRecording::slotMask,
                                                      [this](const DuziKeystroke& keys) {
                                                          updateSlot([&keys](DuziAction& slot) { slot.keystroke = keys; });
                                                          return true;
                                                      });
        recorder_->onStateChange = [this] { stateChanged(); };
    }
    recorder_->toggle();
}

void DuziSlotEditor::stopKeyRecording()
{
    if (recorder_) recorder_->stop();
}

std::optional<DuziSuggestionsApp> DuziSlotEditor::suggestionsAppAssignment() const
{
    if (!services_.controller.editingProfileID() || !services_.suggestionsApp) return std::nullopt;
    return services_.suggestionsApp();
}

// Does nothing when asked again for the same app. While another app's suggestions load, the
// previous list stays until the answer arrives.
void DuziSlotEditor::loadSuggestions()
{
    const auto app = suggestionsAppAssignment();
    const std::optional<std::string> key = app ? std::optional(app->bundleID) : std::nullopt;
    // The key alone is not enough: on the first call without an app it already equals the unset
    // suggestionsKey_.
    if (suggestionsRequested_ && key == suggestionsKey_) return;
    suggestionsRequested_ = true;
    suggestionsKey_ = key;
    // Raised before the early return too, so a late answer is dropped even if the app went away.
    // If app A asks as 1 and app B as 2, A's answer no longer matches and is ignored.
    const std::uint64_t generation = ++suggestionGeneration_;
    if (!app || !services_.loadSuggestions) {
        if (!appSuggestions_.empty()) {
            appSuggestions_.clear();
            stateChanged();
        }
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    services_.loadSuggestions(app->bundleID, [this, alive, generation](std::vector<DuziPresetCommand> commands) {
        const auto flag = alive.lock();
        // The flag is tested first, because reading the generation already needs a living editor.
        if (!flag || !*flag || generation != suggestionGeneration_) return;
        appSuggestions_ = std::move(commands);
        stateChanged();
    });
}

// Overwrites kind, keys, title and icon, even a title the user typed, and drops any run. The
// slot's other fields are left as they were.
void DuziSlotEditor::applySuggestion(const DuziPresetCommand& command)
{
    endTyping();
    updateSlot([&command](DuziAction& slot) {
        slot.kind = DuziActionKind::keystroke;
        slot.run.reset();
        slot.keystroke = DuziKeystroke{command.keyCode, command.modifiers};
        slot.title = command.title;
        slot.icon = DuziIcon::symbol(command.symbol);
    });
}

void DuziSlotEditor::stateChanged()
{
    if (onStateChange) onStateChange();
}

} // namespace vorn
