#pragma once
// The editor of one run slot in the settings window, as plain rules: which engine and section it
// shows, every menu with its entries and titles, the captions, and what each control writes into the
// slot and into the approvals of this machine. A slot set up by picking from lists and buttons runs
// without the engine's question; a typed command is approved only once the typing ends (focus lost,
// another slot chosen, the editor gone), never the prefixes typed along the way.
//
// The host owns the slot: `edit` applies a change to the stored slot and hands the changed slot back
// through `setSlot`. The editor never changes its own copy otherwise.

#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziRunPlan.h"
#include "model/DuziAction.h"
#include "model/DuziQuickActionInfo.h"
#include "model/DuziRunApprovals.h"
#include "model/DuziRunSpec.h"
#include "model/DuziSymbolSearch.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A typed command waiting for the end of the typing.
struct DuziTypedApproval {
    struct Pending {
        Uuid slot;
        DuziRunSpec spec;
    };
    std::optional<Pending> pending;

    // Approves a pending command of another slot first; the same slot's is replaced unapproved.
    void stage(const Uuid& slot, const DuziRunSpec& spec, DuziRunApprovals& approvals);
    void commit(DuziRunApprovals& approvals);
};

// One entry of the editor's menus; the widget turns it into a glass menu item.
struct DuziRunMenuEntry {
    std::string title;
    bool checked = false;
    bool isSeparator = false;
    std::function<void()> run; // empty: choosing it does nothing
};

struct DuziRunPlaceholder {
    std::string_view token;
    std::string_view meaning;
    std::string help() const; // "token: meaning"
};

// What the editor needs of the program around it.
struct DuziRunEditorServices {
    DuziRunApprovals* approvals = nullptr;
    // The installed Quick Actions, sorted by title; read each time the Quick Action row shows.
    std::function<std::vector<DuziQuickActionInfo>()> quickActions;
    // One Quick Action by name; its title is the name itself when none is installed.
    std::function<DuziQuickActionInfo(std::string_view name)> quickActionInfo;
    // Lists the shortcuts off the main thread; the completion runs on the main thread.
    std::function<void(std::function<void(std::vector<std::string>)>)> listShortcuts;
    // The icon library's search, for the symbol suggested by a title.
    DuziIconLibrarySearch symbolSearch;
    // Adds a fan ring of the Quick Actions through the controller's configuration edit; returns the
    // group slot that opens it, or none when the ring could not be added.
    std::function<std::optional<DuziAction>(const std::vector<DuziQuickActionInfo>&)> addQuickActionsFan;
    std::function<void()> openShortcutsApp;
    std::function<void()> showServicesFolder;
    // What this computer can run (offerWhatThisComputerRuns); empty: everything is offered.
    std::function<bool(DuziRunSpec::Engine)> offersEngine;
    std::function<bool(DuziRunSpec::Show)> offersShow;
    std::function<bool(const DuziRunPlan::Preset&)> offersPreset;
};

// Offers only what this computer can run: the Shortcut engine where a shortcuts tool is on the PATH,
// the terminals that are installed, the ready-made commands whose programs are.
void offerWhatThisComputerRuns(DuziRunEditorServices& services);

namespace DuziActionEngine {
// Whether a shortcuts tool is on the PATH of `environment` (the program's own when none is given).
bool hasShortcutsTool(const std::optional<DuziEnvironment>& environment = std::nullopt);
// What a new Action slot runs: a shortcut where a shortcuts tool is installed, else a command.
DuziRunSpec::Engine defaultRunEngine(const std::optional<DuziEnvironment>& environment = std::nullopt);
} // namespace DuziActionEngine

class DuziActionRunEditor {
public:
    using Change = std::function<void(DuziAction&)>;
    using Edit = std::function<void(const Change&)>;
    enum class Section { shortcut, quickAction, command };

    static constexpr int labelWidth = 184;
    static constexpr std::string_view commandHint =
        "Each is filled in as one safely quoted word. VORN_FOLDER, VORN_FILE and VORN_FILES are set too.";
    static const std::array<DuziRunPlaceholder, 4>& placeholders();
    static std::string_view title(DuziRunSpec::Engine engine);
    // The engine given, empty text, context none, in the background, reviewed.
    static DuziRunSpec defaultSpec(DuziRunSpec::Engine engine = DuziRunSpec::Engine::shortcut);

    // Applies `change` to the slot's run (the default one when it has none). Typing clears `reviewed`
    // and approves nothing; `approves` sets it and approves the result; otherwise the approval follows
    // the edit only when the old run was approved. Blank texts are never approved.
    static void updateRun(DuziAction& action, const std::function<void(DuziRunSpec&)>& change, bool fromTyping,
                          bool approves, DuziRunApprovals& approvals, const DuziRunSpec& fallback = defaultSpec());
    static void approveIfNotBlank(const DuziRunSpec& spec, DuziRunApprovals& approvals);

    DuziActionRunEditor(DuziAction slot, Edit edit, DuziRunEditorServices services);
    ~DuziActionRunEditor(); // the editor going away ends the typing

    // The host hands in the slot after an edit or when another slot is chosen.
    void setSlot(const DuziAction& slot);
    const DuziAction& slot() const { return slot_; }
    DuziRunSpec spec() const; // the slot's, or the default one
    // Shortcut, or Command where this computer has no shortcuts tool.
    DuziRunSpec::Engine defaultEngine() const;
    // The engines the picker shows: the offered ones, and the slot's own even when it is not.
    std::vector<DuziRunSpec::Engine> engines() const;

    // The view.
    DuziRunSpec::Engine engine() const { return spec().engine; }
    Section section() const;
    std::string finderCaption() const;
    bool finderInputOn() const;
    std::optional<std::string> shortcutCaption() const;
    std::string shortcutLabel() const;
    std::vector<DuziRunMenuEntry> shortcutMenu();
    std::optional<std::string> quickActionCaption() const;
    std::string quickActionLabel() const;
    std::vector<DuziRunMenuEntry> quickActionMenu();
    std::vector<DuziRunMenuEntry> readyMadeMenu();
    std::string showLabel() const;
    std::vector<DuziRunMenuEntry> showMenu();
    std::string commandText() const; // the draft while it belongs to this slot
    bool showsShowRow() const { return section() == Section::command; }

    // Rows coming into view: the shortcut list is fetched once, the Quick Actions read every time.
    void shortcutRowShown();
    void quickActionRowShown();
    const std::vector<DuziQuickActionInfo>& listedQuickActions() const { return quickActions_; }
    bool loadedShortcuts() const { return loadedShortcuts_; }

    // The controls.
    void chooseEngine(DuziRunSpec::Engine engine);
    void chooseShortcut(const std::string& name);
    void chooseQuickAction(const DuziQuickActionInfo& quickAction);
    void putQuickActionsInFan();
    void applyReadyMade(std::size_t presetIndex);
    void typeCommand(std::string_view text);
    void insertPlaceholder(std::string_view token);
    void chooseShow(DuziRunSpec::Show show);
    void setFinderInput(bool on);
    void setCommandFocused(bool focused);

    // View state, for the widget and tests.
    const std::string& draft() const { return draft_; }
    const std::optional<Uuid>& draftSlot() const { return draftSlot_; }
    const DuziTypedApproval& typedApproval() const { return typedApproval_; }

private:
    void updateOwnRun(DuziAction& action, const std::function<void(DuziRunSpec&)>& change, bool fromTyping,
                      bool approves, DuziRunApprovals& approvals) const;
    std::string suggestedSymbol(std::string_view title) const;
    DuziRunApprovals& approvalStore() const;

    DuziAction slot_;
    Edit edit_;
    DuziRunEditorServices services_;
    std::string draft_;
    DuziTypedApproval typedApproval_;
    bool commandFocused_ = false;
    std::optional<Uuid> draftSlot_;
    std::vector<std::string> shortcuts_;
    bool loadedShortcuts_ = false;
    bool fetchingShortcuts_ = false;
    std::vector<DuziQuickActionInfo> quickActions_;
    // Lets a shortcut list that arrives after the editor is gone land nowhere.
    std::shared_ptr<DuziActionRunEditor*> alive_;
};

} // namespace vorn
