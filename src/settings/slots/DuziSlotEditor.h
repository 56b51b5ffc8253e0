#pragma once
// The editor of one slot of one ring. It never keeps a copy of the slot: every read finds it anew in
// the controller's live configuration (`liveAction`), and every write goes through `updateSlot`, one
// edit of the configuration that also approves a risky open target the user has just set here.
//
// Typed targets (the link field, the text field) are written on every keystroke, but their approval
// waits until typing ends (`endTyping`: the field lost the focus, Return, another slot, the editor
// gone), so only the committed target is approved and not every prefix the field passed through: the
// approved list keeps only its newest entries, and a flood of prefixes would push out the user's own.

#include "apprings/presets/DuziPresetCommand.h"
#include "base/Uuid.h"
#include "model/DuziAction.h"
#include "model/DuziSlotIndex.h"
#include "settings/recording/DuziKeyRecorder.h"
#include "settings/slots/DuziSlotEditorServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSlotEditor {
public:
    using Change = std::function<void(DuziAction&)>;

    // The text section holds at most this many user-perceived characters.
    static constexpr std::size_t textLimit = 30;

    DuziSlotEditor(DuziSlotEditorServices& services, Uuid groupID, DuziSlotIndex index, DuziAction action,
                   std::string position, bool isFanItem, std::function<void()> onDone);
    ~DuziSlotEditor();
    DuziSlotEditor(const DuziSlotEditor&) = delete;
    DuziSlotEditor& operator=(const DuziSlotEditor&) = delete;

    const Uuid& groupID() const { return groupID_; }
    DuziSlotIndex index() const { return index_; }
    const std::string& position() const { return position_; }
    bool isFanItem() const { return isFanItem_; }
    DuziSlotEditorServices& services() { return services_; }

    // The slot as the live configuration holds it, else the action the editor was made with.
    DuziAction liveAction() const;
    // Whether the ring and the seat still exist (writes change nothing when they do not).
    bool slotExists() const;

    // One edit of the live slot; a risky target set by it is approved at once.
    void updateSlot(const Change& change);
    // Typing in the link field: the target exactly as typed; approved when typing ends.
    void typeTarget(const std::string& text);
    // Typing in the text section: the first 30 characters.
    void typeText(const std::string& text);
    // Typing in the label field: the title exactly as typed (an empty text clears it).
    void typeTitle(const std::string& text);
    // Typing ended: approves the committed target when typing set a risky one.
    void endTyping();

    void changeKind(DuziActionKind kind);
    // The open panel for an app or a file; a cancelled panel changes nothing.
    void chooseSlotTarget();
    // What choosing a path does to a slot: the target, a title when it had none, the file's icon.
    static void applyChosenTarget(DuziAction& slot, const std::string& path);
    // Replaces the slot by a fresh empty one, then calls onDone.
    void emptySlot();

    // --- Keys -----------------------------------------------------------------------------------
    bool isRecordingKeys() const { return recorder_ && recorder_->isRecording(); }
    void toggleKeyRecording();
    void stopKeyRecording();

    // --- Suggestions ----------------------------------------------------------------------------
    std::optional<DuziSuggestionsApp> suggestionsAppAssignment() const;
    const std::vector<DuziPresetCommand>& appSuggestions() const { return appSuggestions_; }
    // Loads the suggestions for the app whose ring is edited now; a result for an earlier app (or
    // for an editor that has gone) is dropped.
    void loadSuggestions();
    void applySuggestion(const DuziPresetCommand& command);

    // Called after a change of the editor's own state (recording, suggestions), for a redraw.
    std::function<void()> onStateChange;

private:
    void write(const Change& change, bool approveNow);
    void stateChanged();

    DuziSlotEditorServices& services_;
    Uuid groupID_;
    DuziSlotIndex index_;
    DuziAction action_;
    std::string position_;
    bool isFanItem_;
    std::function<void()> onDone_;
    std::unique_ptr<DuziKeyRecorder> recorder_;
    std::vector<DuziPresetCommand> appSuggestions_;
    std::optional<std::string> suggestionsKey_;
    bool suggestionsRequested_ = false;
    std::uint64_t suggestionGeneration_ = 0;
    // A typed write changed the target or kind since typing began; the approval waits for its end.
    bool typedTargetPending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The approval of an open target after one edit of a slot: whether the digest of `after` should be
// approved, given the slot `before` the edit. `setHere` forces the target to count as set by the user.
// Run slots are never approved here; targets without a concern need no approval.
std::optional<std::string> openApprovalToAdd(const DuziAction& before, const DuziAction& after, bool setHere,
                                             const DuziRunApprovals& approvals,
                                             const std::vector<std::string>& trustedFolders,
                                             const DuziFileTypes& types);

} // namespace vorn
