#include "actions/DuziActionRunEditor.h"

#include "actions/DuziApprovals.h"
#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziRunPlan.h"
#include "actions/DuziTerminalFinder.h"
#include "base/Graphemes.h"
#include "model/DuziText.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

using Engine = DuziRunSpec::Engine;
using Context = DuziRunSpec::Context;
using Show = DuziRunSpec::Show;

constexpr std::size_t fanLimit = 12;

bool isBlank(std::string_view text) { return duzi_text::trimmed(text, true).empty(); }

std::optional<std::string> symbolOf(const DuziAction& action) { return action.icon.symbolName(); }

} // namespace

std::string DuziRunPlaceholder::help() const { return std::string(token) + ": " + std::string(meaning); }

void DuziTypedApproval::stage(const Uuid& slot, const DuziRunSpec& spec, DuziRunApprovals& approvals)
{
    if (pending && pending->slot != slot) DuziActionRunEditor::approveIfNotBlank(pending->spec, approvals);
    pending = Pending{slot, spec};
}

void DuziTypedApproval::commit(DuziRunApprovals& approvals)
{
    if (pending) DuziActionRunEditor::approveIfNotBlank(pending->spec, approvals);
    pending.reset();
}

const std::array<DuziRunPlaceholder, 4>& DuziActionRunEditor::placeholders()
{
    static const std::array<DuziRunPlaceholder, 4> table{{
        {"{folder}", "the folder: the front file manager window, or the selected folder"},
        {"{file}", "the first selected item"},
        {"{files}", "every selected item, each one quoted"},
        {"{clipboard}", "the text on the clipboard"},
    }};
    return table;
}

std::string_view DuziActionRunEditor::title(Engine engine)
{
    switch (engine) {
    case Engine::shortcut: return "Shortcut";
    case Engine::quickAction: return "File Manager Action";
    case Engine::command: return "Command";
    }
    return {};
}

bool DuziActionEngine::hasShortcutsTool(const std::optional<DuziEnvironment>& given)
{
    const DuziEnvironment environment = given ? *given : currentEnvironment();
    const auto path = environment.find("PATH");
    return findExecutable("shortcuts", path == environment.end() ? defaultSearchPath : std::string_view(path->second))
        .has_value();
}

DuziRunSpec::Engine DuziActionEngine::defaultRunEngine(const std::optional<DuziEnvironment>& environment)
{
    return hasShortcutsTool(environment) ? DuziRunSpec::Engine::shortcut : DuziRunSpec::Engine::command;
}

void offerWhatThisComputerRuns(DuziRunEditorServices& services)
{
    const DuziEnvironment environment = DuziActionEngine::currentEnvironment();
    const std::vector<std::string> entries = DuziActionEngine::applicationFolders(environment);
    const bool shortcutsTool = DuziActionEngine::hasShortcutsTool(environment);
    services.offersEngine = [shortcutsTool](DuziRunSpec::Engine engine) {
        return engine != DuziRunSpec::Engine::shortcut || shortcutsTool;
    };
    services.offersShow = [environment](DuziRunSpec::Show show) { return DuziActionEngine::offersShow(show, environment); };
    services.offersPreset = [environment, entries](const DuziRunPlan::Preset& preset) {
        return DuziRunPlan::offered(preset, environment, entries);
    };
}

DuziRunSpec DuziActionRunEditor::defaultSpec(Engine engine)
{
    DuziRunSpec spec;
    spec.engine = engine;
    spec.context = Context::none;
    spec.show = Show::background;
    spec.reviewed = true;
    return spec;
}

void DuziActionRunEditor::approveIfNotBlank(const DuziRunSpec& spec, DuziRunApprovals& approvals)
{
    if (isBlank(spec.text)) return;
    approvals.approve(DuziActionEngine::runApprovalKey(spec.engine, spec.text, spec.context, spec.show));
}

void DuziActionRunEditor::updateRun(DuziAction& action, const std::function<void(DuziRunSpec&)>& change,
                                    bool fromTyping, bool approves, DuziRunApprovals& approvals,
                                    const DuziRunSpec& fallback)
{
    DuziRunSpec spec = action.run.value_or(fallback);
    const bool wasApproved = !isBlank(spec.text) &&
        approvals.isApproved(DuziActionEngine::runApprovalKey(spec.engine, spec.text, spec.context, spec.show));
    change(spec);
    if (fromTyping) {
        spec.reviewed = false;
    } else if (approves) {
        spec.reviewed = true;
        approveIfNotBlank(spec, approvals);
    } else if (wasApproved) {
        approveIfNotBlank(spec, approvals);
    }
    action.run = std::move(spec);
}

DuziActionRunEditor::DuziActionRunEditor(DuziAction slot, Edit edit, DuziRunEditorServices services)
    : slot_(std::move(slot)), edit_(std::move(edit)), services_(std::move(services)),
      alive_(std::make_shared<DuziActionRunEditor*>(this))
{
}

DuziActionRunEditor::~DuziActionRunEditor()
{
    *alive_ = nullptr;
    typedApproval_.commit(approvalStore());
}

void DuziActionRunEditor::setSlot(const DuziAction& slot)
{
    const std::string oldText = slot_.run ? slot_.run->text : std::string();
    const Uuid oldID = slot_.id;
    slot_ = slot;
    const std::string newText = slot_.run ? slot_.run->text : std::string();
    if (newText != oldText && draftSlot_ == slot_.id && draft_ != newText) draft_ = newText;
    if (slot_.id != oldID) {
        typedApproval_.commit(approvalStore());
        draftSlot_.reset();
    }
}

DuziRunApprovals& DuziActionRunEditor::approvalStore() const
{
    // Without a store nothing is approved: every run then asks before it starts.
    struct NoApprovals final : DuziRunApprovals {
        bool isApproved(const std::string&) const override { return false; }
        void approve(const std::string&) override {}
        bool isHarmlessWorkflow(const std::string&) const override { return false; }
    };
    static NoApprovals none;
    return services_.approvals ? *services_.approvals : none;
}

DuziRunSpec DuziActionRunEditor::spec() const { return slot_.run.value_or(defaultSpec(defaultEngine())); }

DuziRunSpec::Engine DuziActionRunEditor::defaultEngine() const
{
    return services_.offersEngine && !services_.offersEngine(Engine::shortcut) ? Engine::command : Engine::shortcut;
}

std::vector<DuziRunSpec::Engine> DuziActionRunEditor::engines() const
{
    std::vector<Engine> list;
    const Engine current = spec().engine;
    for (Engine engine : {Engine::shortcut, Engine::quickAction, Engine::command})
        if (engine == current || !services_.offersEngine || services_.offersEngine(engine)) list.push_back(engine);
    return list;
}

void DuziActionRunEditor::updateOwnRun(DuziAction& action, const std::function<void(DuziRunSpec&)>& change,
                                       bool fromTyping, bool approves, DuziRunApprovals& approvals) const
{
    updateRun(action, change, fromTyping, approves, approvals, defaultSpec(defaultEngine()));
}

DuziActionRunEditor::Section DuziActionRunEditor::section() const
{
    switch (spec().engine) {
    case Engine::shortcut: return Section::shortcut;
    case Engine::quickAction: return Section::quickAction;
    case Engine::command: return Section::command;
    }
    return Section::shortcut;
}

std::string DuziActionRunEditor::finderCaption() const
{
    switch (section()) {
    case Section::shortcut: return "Sent to the shortcut as its input.";
    case Section::quickAction: return "Runs on each selected item, or the open folder.";
    case Section::command: return "Fills {folder}, {file} and {files}.";
    }
    return {};
}

bool DuziActionRunEditor::finderInputOn() const { return slot_.run && slot_.run->context == Context::finder; }

std::optional<std::string> DuziActionRunEditor::shortcutCaption() const
{
    if (loadedShortcuts_ && shortcuts_.empty()) return std::string("None yet. Make one in the Shortcuts app.");
    return std::nullopt;
}

std::string DuziActionRunEditor::shortcutLabel() const
{
    if (!slot_.run || slot_.run->text.empty()) return "Choose";
    return slot_.run->text;
}

std::vector<DuziRunMenuEntry> DuziActionRunEditor::shortcutMenu()
{
    std::vector<DuziRunMenuEntry> entries;
    const std::string current = slot_.run ? slot_.run->text : std::string();
    for (const std::string& name : shortcuts_)
        entries.push_back({name, name == current, false, [this, name] { chooseShortcut(name); }});
    if (shortcuts_.empty()) entries.push_back({loadedShortcuts_ ? "No shortcuts found" : "Looking…", false, false, {}});
    entries.push_back({{}, false, true, {}});
    entries.push_back({"Open Shortcuts", false, false, services_.openShortcutsApp});
    return entries;
}

std::optional<std::string> DuziActionRunEditor::quickActionCaption() const
{
    if (quickActions_.empty()) return std::string("No file manager actions yet.");
    return std::nullopt;
}

std::string DuziActionRunEditor::quickActionLabel() const
{
    if (!slot_.run || slot_.run->text.empty()) return "Choose";
    if (services_.quickActionInfo) return services_.quickActionInfo(slot_.run->text).title;
    return slot_.run->text;
}

std::vector<DuziRunMenuEntry> DuziActionRunEditor::quickActionMenu()
{
    std::vector<DuziRunMenuEntry> entries;
    const std::string current = slot_.run ? slot_.run->text : std::string();
    for (const DuziQuickActionInfo& info : quickActions_) {
        std::string title = info.title;
        if (!info.accepts.empty()) title += "  \u00B7  " + info.accepts;
        entries.push_back({std::move(title), info.file == current, false, [this, info] { chooseQuickAction(info); }});
    }
    if (quickActions_.empty()) entries.push_back({"No file manager actions found", false, false, {}});
    entries.push_back({{}, false, true, {}});
    if (quickActions_.size() >= 2) {
        const std::size_t count = std::min(quickActions_.size(), fanLimit);
        std::string title = quickActions_.size() > fanLimit ? "Put the first " : "Put all ";
        title += std::to_string(count) + " in a fan";
        entries.push_back({std::move(title), false, false, [this] { putQuickActionsInFan(); }});
    }
    entries.push_back({"Show the file manager actions folder", false, false, services_.showServicesFolder});
    return entries;
}

std::vector<DuziRunMenuEntry> DuziActionRunEditor::readyMadeMenu()
{
    std::vector<DuziRunMenuEntry> entries;
    const auto& presets = DuziRunPlan::presets();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (!services_.offersPreset || services_.offersPreset(presets[i]))
            entries.push_back({presets[i].name, false, false, [this, i] { applyReadyMade(i); }});
    return entries;
}

std::string DuziActionRunEditor::showLabel() const { return std::string(vorn::title(spec().show)); }

std::vector<DuziRunMenuEntry> DuziActionRunEditor::showMenu()
{
    std::vector<DuziRunMenuEntry> entries;
    const Show current = spec().show;
    for (Show show : {Show::background, Show::terminal, Show::iterm, Show::warp})
        if (show == current || !services_.offersShow || services_.offersShow(show))
            entries.push_back({std::string(vorn::title(show)), show == current, false, [this, show] { chooseShow(show); }});
    return entries;
}

std::string DuziActionRunEditor::commandText() const
{
    if (draftSlot_ == slot_.id) return draft_;
    return slot_.run ? slot_.run->text : std::string();
}

void DuziActionRunEditor::shortcutRowShown()
{
    if (loadedShortcuts_ || fetchingShortcuts_ || !services_.listShortcuts) return;
    fetchingShortcuts_ = true;
    std::weak_ptr<DuziActionRunEditor*> alive = alive_;
    services_.listShortcuts([alive](std::vector<std::string> names) {
        const auto editor = alive.lock();
        if (!editor || !*editor) return;
        (*editor)->shortcuts_ = std::move(names);
        (*editor)->loadedShortcuts_ = true;
        (*editor)->fetchingShortcuts_ = false;
    });
}

void DuziActionRunEditor::quickActionRowShown()
{
    quickActions_ = services_.quickActions ? services_.quickActions() : std::vector<DuziQuickActionInfo>{};
}

void DuziActionRunEditor::chooseEngine(Engine engine)
{
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        updateOwnRun(action, [engine](DuziRunSpec& spec) {
            spec.engine = engine;
            spec.text.clear();
        }, false, true, approvals);
    });
    draftSlot_.reset();
}

void DuziActionRunEditor::chooseShortcut(const std::string& name)
{
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        updateOwnRun(action, [&name](DuziRunSpec& spec) { spec.text = name; }, false, true, approvals);
    });
}

std::string DuziActionRunEditor::suggestedSymbol(std::string_view title) const
{
    return DuziRunPlan::suggestedSymbol(title, {}, services_.symbolSearch);
}

void DuziActionRunEditor::chooseQuickAction(const DuziQuickActionInfo& quickAction)
{
    DuziRunApprovals& approvals = approvalStore();
    const std::string oldSuggestion = suggestedSymbol(slot_.title);
    const std::string newSuggestion = suggestedSymbol(quickAction.title);
    edit_([&](DuziAction& action) {
        DuziRunSpec spec;
        spec.engine = Engine::quickAction;
        spec.text = quickAction.file;
        // One that takes no input runs without one; storing that context keeps the slot's approval
        // the one the engine checks.
        spec.context = quickAction.accepts.empty() ? Context::none : Context::finder;
        spec.show = action.run ? action.run->show : Show::background;
        spec.reviewed = true;
        approveIfNotBlank(spec, approvals);
        action.run = std::move(spec);
        action.title = quickAction.title;
        const std::optional<std::string> symbol = symbolOf(action);
        static const std::array<std::string_view, 3> placeholderIcons{"lc.zap", "bolt", "circle.dashed"};
        if (symbol && (std::ranges::find(placeholderIcons, *symbol) != placeholderIcons.end() || *symbol == oldSuggestion))
            action.icon = DuziIcon::symbol(newSuggestion);
    });
}

void DuziActionRunEditor::putQuickActionsInFan()
{
    if (!services_.addQuickActionsFan) return;
    const std::optional<DuziAction> opener = services_.addQuickActionsFan(quickActions_);
    if (!opener) return;
    edit_([&](DuziAction& action) {
        const Uuid id = action.id;
        action = *opener;
        action.id = id;
    });
}

void DuziActionRunEditor::applyReadyMade(std::size_t presetIndex)
{
    const auto& presets = DuziRunPlan::presets();
    if (presetIndex >= presets.size()) return;
    const DuziRunPlan::Preset& preset = presets[presetIndex];
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        DuziRunSpec spec;
        spec.engine = Engine::command;
        spec.text = preset.command;
        spec.context = DuziActionEngine::usesFinderInput(preset.command) ? Context::finder : Context::none;
        spec.show = preset.show;
        spec.reviewed = true;
        approveIfNotBlank(spec, approvals);
        action.run = std::move(spec);
        action.title = preset.name;
        const std::optional<std::string> symbol = symbolOf(action);
        const bool placeholder = symbol &&
            (*symbol == "lc.zap" ||
             std::ranges::any_of(presets, [&](const DuziRunPlan::Preset& row) { return row.symbol == *symbol; }));
        if (placeholder) action.icon = DuziIcon::symbol(preset.symbol);
    });
    draftSlot_.reset();
}

void DuziActionRunEditor::typeCommand(std::string_view typed)
{
    const std::string text = graphemePrefix(typed, DuziRunSpec::longestText);
    draft_ = text;
    draftSlot_ = slot_.id;
    const Uuid id = slot_.id;
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        updateOwnRun(action, [&text](DuziRunSpec& spec) { spec.text = text; }, true, false, approvals);
    });
    DuziRunSpec staged = spec();
    staged.text = text;
    typedApproval_.stage(id, staged, approvals);
}

void DuziActionRunEditor::insertPlaceholder(std::string_view token)
{
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        updateOwnRun(action, [token](DuziRunSpec& spec) {
            if (!spec.text.empty() && spec.text.back() != ' ') spec.text += ' ';
            spec.text += token;
        }, false, true, approvals);
    });
}

void DuziActionRunEditor::chooseShow(Show show)
{
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        updateOwnRun(action, [show](DuziRunSpec& spec) { spec.show = show; }, false, false, approvals);
    });
}

void DuziActionRunEditor::setFinderInput(bool on)
{
    DuziRunApprovals& approvals = approvalStore();
    edit_([&](DuziAction& action) {
        updateOwnRun(action, [on](DuziRunSpec& spec) { spec.context = on ? Context::finder : Context::none; }, false, false,
                  approvals);
    });
}

void DuziActionRunEditor::setCommandFocused(bool focused)
{
    if (commandFocused_ && !focused) typedApproval_.commit(approvalStore());
    commandFocused_ = focused;
}

} // namespace vorn
