#include "actions/DuziActionRunEditor.h"

#include "actions/DuziApprovals.h"
#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziQuickActions.h"
#include "actions/DuziRunPlan.h"
#include "base/Graphemes.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace vorn {
namespace {

using Engine = DuziRunSpec::Engine;
using Context = DuziRunSpec::Context;
using Show = DuziRunSpec::Show;

std::string keyOf(const DuziRunSpec& spec)
{
    return DuziActionEngine::runApprovalKey(spec.engine, spec.text, spec.context, spec.show);
}

DuziAction runSlot(std::optional<DuziRunSpec> run = std::nullopt)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::run;
    slot.title = "Run";
    slot.run = std::move(run);
    return slot;
}

DuziRunSpec command(std::string text, Context context = Context::none, Show show = Show::background, bool reviewed = false)
{
    DuziRunSpec spec;
    spec.engine = Engine::command;
    spec.text = std::move(text);
    spec.context = context;
    spec.show = show;
    spec.reviewed = reviewed;
    return spec;
}

// The settings window's part: it stores the slot, applies each change and hands the slot back.
struct Host {
    explicit Host(DuziAction first, DuziRunEditorServices extra = {}) : stored(std::move(first))
    {
        extra.approvals = &approvals;
        if (!extra.quickActions) extra.quickActions = [this] { return installed; };
        if (!extra.quickActionInfo)
            extra.quickActionInfo = [this](std::string_view name) {
                for (const auto& info : installed)
                    if (info.file == name) return info;
                return DuziQuickActionInfo{std::string(name), std::string(name), {}};
            };
        if (!extra.listShortcuts)
            extra.listShortcuts = [this](std::function<void(std::vector<std::string>)> done) {
                ++shortcutFetches;
                pendingShortcuts = std::move(done);
            };
        // A library that has an icon for every word.
        extra.symbolSearch = [](std::string_view q) { return std::vector<std::string>{"lc." + std::string(q)}; };
        editor = std::make_unique<DuziActionRunEditor>(stored, [this](const DuziActionRunEditor::Change& change) {
            change(stored);
            ++edits;
            editor->setSlot(stored);
        }, std::move(extra));
    }
    void select(DuziAction other)
    {
        stored = std::move(other);
        editor->setSlot(stored);
    }
    bool approved(const DuziRunSpec& spec) const { return approvals.isApproved(keyOf(spec)); }

    DuziApprovals approvals{std::make_shared<DuziMemoryApprovalStore>()};
    DuziAction stored;
    std::vector<DuziQuickActionInfo> installed;
    std::function<void(std::vector<std::string>)> pendingShortcuts;
    int shortcutFetches = 0;
    int edits = 0;
    std::unique_ptr<DuziActionRunEditor> editor;
};

TEST(DuziActionRunEditor, EachControlSetsReviewedApprovalAndDraftAsItsRowSays)
{
    enum class Draft { kept, none };
    struct Case {
        const char* control;
        std::function<void(DuziActionRunEditor&)> act;
        std::optional<bool> reviewed; // none: kept from before (false)
        bool approvesNewKey;
        Draft draft;
    };
    const std::vector<Case> cases{
        {"engine picker", [](auto& e) { e.chooseEngine(Engine::shortcut); }, true, false, Draft::none},
        {"shortcut entry", [](auto& e) { e.chooseEngine(Engine::shortcut); e.chooseShortcut("Resize"); }, true, true, Draft::none},
        {"ready-made entry", [](auto& e) { e.applyReadyMade(6); }, true, true, Draft::none},
        {"placeholder", [](auto& e) { e.insertPlaceholder("{file}"); }, true, true, Draft::kept},
        {"show menu", [](auto& e) { e.chooseShow(Show::terminal); }, std::nullopt, true, Draft::kept},
        {"finder switch", [](auto& e) { e.setFinderInput(true); }, std::nullopt, true, Draft::kept},
        {"typing", [](auto& e) { e.typeCommand("ls -la"); }, false, false, Draft::kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Host host(runSlot(command("ls", Context::none, Show::background, false)));
        host.editor->setCommandFocused(true);
        host.editor->typeCommand("ls");
        host.editor->setCommandFocused(false); // the typing ends: "ls" is approved
        ASSERT_TRUE(host.approved(command("ls")));
        ASSERT_EQ(host.editor->draftSlot(), host.stored.id);
        const std::size_t before = host.approvals.digests().size();

        c.act(*host.editor);
        const DuziRunSpec after = *host.stored.run;
        EXPECT_EQ(after.reviewed, c.reviewed.value_or(false));
        EXPECT_EQ(host.approved(after), c.approvesNewKey);
        if (!c.approvesNewKey) {
            EXPECT_EQ(host.approvals.digests().size(), before);
        }
        EXPECT_EQ(host.editor->draftSlot().has_value(), c.draft == Draft::kept);
    }
}

TEST(DuziActionRunEditor, ShowAndFinderSwitchApproveOnlyWhenTheOldKeyWasApproved)
{
    for (bool wasApproved : {true, false}) {
        SCOPED_TRACE(wasApproved);
        Host host(runSlot(command("make", Context::none, Show::background, true)));
        if (wasApproved) host.approvals.approve(keyOf(*host.stored.run));
        host.editor->chooseShow(Show::warp);
        EXPECT_EQ(host.approved(*host.stored.run), wasApproved);
        host.editor->setFinderInput(true);
        EXPECT_EQ(host.stored.run->context, Context::finder);
        EXPECT_EQ(host.approved(*host.stored.run), wasApproved);
        EXPECT_TRUE(host.stored.run->reviewed); // kept
    }
}

TEST(DuziActionRunEditor, TypedCommandIsApprovedOnlyWhenTheTypingEnds)
{
    Host host(runSlot(command("")));
    const DuziAction first = host.stored;
    DuziAction second = runSlot(command("date", Context::none, Show::background, true));
    host.editor->setCommandFocused(true);
    for (const char* prefix : {"e", "ec", "echo", "echo a"}) host.editor->typeCommand(prefix);
    EXPECT_TRUE(host.approvals.digests().empty()) << "prefixes are never approved";
    EXPECT_FALSE(host.stored.run->reviewed);
    EXPECT_EQ(host.stored.run->text, "echo a");

    host.select(second); // another slot chosen
    EXPECT_TRUE(host.approved(command("echo a")));
    EXPECT_FALSE(host.approved(command("echo")));
    EXPECT_EQ(host.editor->commandText(), "date");
    EXPECT_FALSE(host.editor->draftSlot());
    EXPECT_FALSE(host.editor->typedApproval().pending);
}

TEST(DuziActionRunEditor, StagingAnotherSlotApprovesThePendingOneFirst)
{
    DuziApprovals approvals{std::make_shared<DuziMemoryApprovalStore>()};
    DuziTypedApproval typed;
    const Uuid a = Uuid::random(), b = Uuid::random();
    typed.stage(a, command("uptime"), approvals);
    typed.stage(a, command("uptime -p"), approvals); // same slot: replaced, unapproved
    EXPECT_TRUE(approvals.digests().empty());
    typed.stage(b, command("whoami"), approvals);
    EXPECT_TRUE(approvals.isApproved(keyOf(command("uptime -p"))));
    EXPECT_FALSE(approvals.isApproved(keyOf(command("uptime"))));
    EXPECT_FALSE(approvals.isApproved(keyOf(command("whoami"))));
    typed.commit(approvals);
    EXPECT_TRUE(approvals.isApproved(keyOf(command("whoami"))));
    EXPECT_FALSE(typed.pending);
}

TEST(DuziActionRunEditor, WhiteSpaceIsNeverApprovedWhicheverWayTheTypingEnds)
{
    const std::vector<std::function<void(Host&)>> endings{
        [](Host& h) { h.editor->setCommandFocused(false); },
        [](Host& h) { h.select(runSlot()); },
        [](Host& h) { h.editor.reset(); },
    };
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE(i);
        Host host(runSlot(command("")));
        host.editor->setCommandFocused(true);
        host.editor->typeCommand(" \n\t \n");
        endings[i](host);
        EXPECT_TRUE(host.approvals.digests().empty());
    }
}

TEST(DuziActionRunEditor, TheEditorGoingAwayApprovesWhatWasTyped)
{
    Host host(runSlot(command("")));
    host.editor->setCommandFocused(true);
    host.editor->typeCommand("git status");
    host.editor.reset();
    EXPECT_TRUE(host.approved(command("git status")));
}

TEST(DuziActionRunEditor, PastedTextIsCutToTheLongestRunTextInCharacters)
{
    std::string pasted;
    for (int i = 0; i < 2500; ++i) pasted += (i % 2 ? "e\u0301" : "\u00E9"); // one character each, 2 or 3 bytes
    Host host(runSlot(command("")));
    host.editor->typeCommand(pasted);
    EXPECT_EQ(graphemeCount(host.stored.run->text), 2000u);
    EXPECT_EQ(host.stored.run->text, host.editor->draft());
    EXPECT_EQ(host.editor->commandText(), host.stored.run->text);
}

TEST(DuziActionRunEditor, PlaceholdersAreSpacedFromTheTextBefore)
{
    struct Case {
        std::string before, after;
    };
    const std::vector<Case> cases{
        {"", "{files}"},
        {"open", "open {files}"},
        {"open ", "open {files}"},
        {"cd x\n", "cd x\n {files}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Host host(runSlot(command(c.before)));
        host.editor->insertPlaceholder("{files}");
        EXPECT_EQ(host.stored.run->text, c.after);
        EXPECT_TRUE(host.stored.run->reviewed);
    }
    const auto& table = DuziActionRunEditor::placeholders();
    EXPECT_EQ(table[2].help(), "{files}: every selected item, each one quoted");
}

TEST(DuziActionRunEditor, PlaceholderOrChoiceUpdatesTheDraftOfThisSlot)
{
    Host host(runSlot(command("")));
    host.editor->typeCommand("cat");
    host.editor->insertPlaceholder("{file}");
    EXPECT_EQ(host.editor->draft(), "cat {file}");
    EXPECT_EQ(host.editor->commandText(), "cat {file}");
}

TEST(DuziActionRunEditor, FanEntryDependsOnTheNumberOfQuickActions)
{
    struct Case {
        int count;
        std::optional<std::string> title;
    };
    const std::vector<Case> cases{{0, std::nullopt}, {1, std::nullopt}, {2, "Put all 2 in a fan"},
                                  {12, "Put all 12 in a fan"}, {13, "Put the first 12 in a fan"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Host host(runSlot());
        for (int i = 0; i < c.count; ++i)
            host.installed.push_back({"qa" + std::to_string(i), "Action " + std::to_string(i), i % 2 ? "files" : ""});
        host.editor->quickActionRowShown();
        std::vector<std::string> titles;
        for (const auto& entry : host.editor->quickActionMenu()) titles.push_back(entry.title);
        const bool hasFan = std::ranges::any_of(titles, [](const std::string& t) { return t.find("in a fan") != std::string::npos; });
        EXPECT_EQ(hasFan, c.title.has_value());
        if (c.title) {
            EXPECT_EQ(titles[titles.size() - 2], *c.title);
        }
        EXPECT_EQ(titles.back(), "Show the file manager actions folder");
        if (c.count == 0) {
            EXPECT_EQ(titles.front(), "No file manager actions found");
            EXPECT_EQ(host.editor->quickActionCaption(), "No file manager actions yet.");
        } else {
            EXPECT_FALSE(host.editor->quickActionCaption());
        }
        if (c.count >= 2) {
            EXPECT_EQ(titles[1], "Action 1  \u00B7  files");
        }
    }
}

TEST(DuziActionRunEditor, FanStepReplacesTheSlotWithTheOpenerOfTheFirstTwelve)
{
    DuziConfiguration configuration;
    const std::size_t ringsBefore = configuration.groups.size();
    DuziRunEditorServices services;
    Host* hostPointer = nullptr;
    services.addQuickActionsFan = [&](const std::vector<DuziQuickActionInfo>& list) {
        return addQuickActionsDuzi(configuration, list, "Quick Actions", hostPointer->approvals,
                                   [](std::string_view, const std::set<std::string>&) { return std::string("bolt"); });
    };
    Host host(runSlot(command("x")), services);
    hostPointer = &host;
    const Uuid id = host.stored.id;
    for (int i = 0; i < 13; ++i) host.installed.push_back({"qa" + std::to_string(i), "Action " + std::to_string(i), "files"});
    host.editor->quickActionRowShown();
    host.editor->putQuickActionsInFan();

    ASSERT_EQ(configuration.groups.size(), ringsBefore + 1);
    EXPECT_EQ(host.stored.kind, DuziActionKind::group);
    EXPECT_EQ(host.stored.groupID, configuration.groups.back().id);
    EXPECT_EQ(host.stored.id, id);
    std::vector<std::string> files;
    for (const auto& layer : configuration.groups.back().layers)
        for (const auto& slot : layer.slots)
            if (slot.run) files.push_back(slot.run->text);
    ASSERT_EQ(files.size(), 12u);
    EXPECT_EQ(files.front(), "qa0");
    EXPECT_EQ(files.back(), "qa11");
}

TEST(DuziActionRunEditor, RefusedFanLeavesTheSlotAsItWas)
{
    DuziRunEditorServices services;
    services.addQuickActionsFan = [](const std::vector<DuziQuickActionInfo>&) { return std::optional<DuziAction>(); };
    Host host(runSlot(command("x")), services);
    const DuziAction before = host.stored;
    host.editor->putQuickActionsInFan();
    EXPECT_EQ(host.stored, before);
    EXPECT_EQ(host.edits, 0);
}

TEST(DuziActionRunEditor, QuickActionChoiceTakesContextFromWhatItAcceptsAndKeepsTheShow)
{
    struct Case {
        std::string accepts;
        Context context;
    };
    for (const Case& c : std::vector<Case>{{"", Context::none}, {"files or folders", Context::finder}}) {
        SCOPED_TRACE(c.accepts);
        Host host(runSlot(command("x", Context::none, Show::warp)));
        host.installed = {{"Shrink", "Shrink images", c.accepts}};
        host.editor->chooseQuickAction(host.installed[0]);
        const DuziRunSpec run = *host.stored.run;
        EXPECT_EQ(run.engine, Engine::quickAction);
        EXPECT_EQ(run.text, "Shrink");
        EXPECT_EQ(run.context, c.context);
        EXPECT_EQ(run.show, Show::warp);
        EXPECT_TRUE(run.reviewed);
        EXPECT_EQ(host.stored.title, "Shrink images");
        EXPECT_TRUE(host.approved(run));
        // A Quick Action without input runs with context none (here no workflow is installed, so the
        // engine finds no input either): the approved key is the very one the engine checks.
        if (c.accepts.empty()) {
            EXPECT_EQ(DuziActionEngine::effectiveRunContext(run, {}), run.context);
        }
    }
}

TEST(DuziActionRunEditor, ChoicesReplaceOnlyPlaceholderIcons)
{
    const std::string presetSymbol = DuziRunPlan::presets()[4].symbol;
    struct Case {
        const char* name;
        DuziIcon icon;
        bool quickActionReplaces;
        bool readyMadeReplaces;
    };
    const std::vector<Case> cases{
        {"zap", DuziIcon::symbol("lc.zap"), true, true},
        {"bolt", DuziIcon::symbol("bolt"), true, false},
        {"dashed circle", DuziIcon::symbol("circle.dashed"), true, false},
        {"a ready-made symbol", DuziIcon::symbol("lc.copy"), false, true},
        {"own symbol", DuziIcon::symbol("lc.rocket"), false, false},
        {"the symbol suggested for the old title", DuziIcon::symbol("lc.play"), true, false},
        {"file icon", DuziIcon::file("/usr/share/applications/x.desktop"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DuziAction slot = runSlot(command("x"));
        slot.icon = c.icon;
        Host quick(slot);
        quick.editor->chooseQuickAction({"Zip", "Zip it", "files"});
        EXPECT_EQ(quick.stored.icon != c.icon, c.quickActionReplaces);

        Host ready(slot);
        ready.editor->applyReadyMade(4);
        EXPECT_EQ(ready.stored.icon == DuziIcon::symbol(presetSymbol), c.readyMadeReplaces || c.icon == DuziIcon::symbol(presetSymbol));
        if (!c.readyMadeReplaces) {
            EXPECT_EQ(ready.stored.icon, c.icon);
        }
    }
}

TEST(DuziActionRunEditor, ReadyMadeCommandSetsItsRunTitleAndContext)
{
    const auto& presets = DuziRunPlan::presets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(presets[i].name);
        Host host(runSlot());
        host.editor->applyReadyMade(i);
        const DuziRunSpec run = *host.stored.run;
        EXPECT_EQ(run.text, presets[i].command);
        EXPECT_EQ(run.show, presets[i].show);
        EXPECT_EQ(run.context, DuziActionEngine::usesFinderInput(presets[i].command) ? Context::finder : Context::none);
        EXPECT_EQ(host.stored.title, presets[i].name);
        EXPECT_TRUE(host.approved(run));
    }
    Host host(runSlot());
    std::vector<std::string> titles;
    for (const auto& entry : host.editor->readyMadeMenu()) titles.push_back(entry.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Terminal here", "iTerm here", "Warp here", "Claude Code here",
                                                 "VS Code here", "Cursor here", "Copy path"}));
}

TEST(DuziActionRunEditor, SlotWithoutSpecificationShowsTheDefaultOne)
{
    Host host(runSlot());
    EXPECT_EQ(host.editor->section(), DuziActionRunEditor::Section::shortcut);
    EXPECT_EQ(host.editor->shortcutLabel(), "Choose");
    EXPECT_FALSE(host.editor->showsShowRow());
    EXPECT_FALSE(host.editor->finderInputOn());
    EXPECT_EQ(host.editor->finderCaption(), "Sent to the shortcut as its input.");
    EXPECT_EQ(host.editor->showLabel(), "In the background");
    host.editor->setFinderInput(true);
    DuziRunSpec expected = DuziActionRunEditor::defaultSpec();
    expected.context = Context::finder;
    EXPECT_EQ(host.stored.run, expected);
    EXPECT_TRUE(host.approvals.digests().empty());
}

TEST(DuziActionRunEditor, SwitchingTheEngineEmptiesTheText)
{
    Host host(runSlot());
    host.editor->chooseShortcut("Resize");
    host.editor->chooseEngine(Engine::quickAction);
    EXPECT_EQ(host.stored.run->engine, Engine::quickAction);
    EXPECT_EQ(host.stored.run->text, "");
    EXPECT_TRUE(host.stored.run->reviewed);
    EXPECT_EQ(host.editor->quickActionLabel(), "Choose");
    EXPECT_EQ(host.editor->finderCaption(), "Runs on each selected item, or the open folder.");
}

TEST(DuziActionRunEditor, ShortcutListIsFetchedOnceAndItsMenuFollowsIt)
{
    Host host(runSlot());
    auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& entry : host.editor->shortcutMenu()) out.push_back(entry.isSeparator ? "-" : entry.title);
        return out;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"Looking…", "-", "Open Shortcuts"}));
    host.editor->shortcutRowShown();
    host.editor->shortcutRowShown();
    EXPECT_EQ(host.shortcutFetches, 1);
    host.pendingShortcuts({});
    EXPECT_EQ(titles(), (std::vector<std::string>{"No shortcuts found", "-", "Open Shortcuts"}));
    EXPECT_EQ(host.editor->shortcutCaption(), "None yet. Make one in the Shortcuts app.");
    host.editor->shortcutRowShown();
    EXPECT_EQ(host.shortcutFetches, 1);
}

TEST(DuziActionRunEditor, ShortcutNamesAreListedCheckedAndChosen)
{
    Host host(runSlot());
    host.editor->shortcutRowShown();
    host.pendingShortcuts({"Backup", "Resize"});
    host.editor->chooseShortcut("Resize");
    const auto menu = host.editor->shortcutMenu();
    ASSERT_GE(menu.size(), 2u);
    EXPECT_FALSE(menu[0].checked);
    EXPECT_TRUE(menu[1].checked);
    menu[0].run();
    EXPECT_EQ(host.stored.run->text, "Backup");
    EXPECT_EQ(host.editor->shortcutLabel(), "Backup");
    EXPECT_TRUE(host.approved(*host.stored.run));
}

TEST(DuziActionRunEditor, ShortcutListArrivingAfterTheEditorIsGoneIsDropped)
{
    Host host(runSlot());
    host.editor->shortcutRowShown();
    auto late = host.pendingShortcuts;
    host.editor.reset();
    late({"Anything"}); // must not touch the freed editor
    SUCCEED();
}

TEST(DuziActionRunEditor, RemovedQuickActionKeepsItsNameAsTheLabel)
{
    Host host(runSlot());
    host.installed = {{"Gone", "Gone for good", ""}};
    host.editor->quickActionRowShown();
    host.editor->chooseQuickAction(host.installed[0]);
    EXPECT_EQ(host.editor->quickActionLabel(), "Gone for good");
    host.installed.clear();
    EXPECT_EQ(host.editor->quickActionLabel(), "Gone");
}

TEST(DuziActionRunEditor, ShowMenuListsTheFourPlacesWithTheCurrentChecked)
{
    Host host(runSlot(command("top", Context::none, Show::terminal)));
    const auto menu = host.editor->showMenu();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].title, "In the background");
    EXPECT_EQ(menu[3].title, "In Warp");
    EXPECT_TRUE(menu[1].checked);
    EXPECT_FALSE(menu[0].checked);
}

TEST(DuziActionRunEditor, OffersOnlyWhatThisComputerRunsAndKeepsAStoredSlotsOwnChoice)
{
    // A Linux desktop: no shortcuts tool, no iTerm, no Warp, no code editor installed.
    DuziRunEditorServices thisDesktop;
    thisDesktop.offersEngine = [](Engine engine) { return engine != Engine::shortcut; };
    thisDesktop.offersShow = [](Show show) { return show == Show::background || show == Show::terminal; };
    thisDesktop.offersPreset = [](const DuziRunPlan::Preset& preset) {
        return (preset.show == Show::background || preset.show == Show::terminal) && preset.name != "VS Code here"
            && preset.name != "Cursor here";
    };
    const auto titles = [](const std::vector<DuziRunMenuEntry>& entries) {
        std::vector<std::string> list;
        for (const auto& entry : entries) list.push_back(entry.title);
        return list;
    };

    Host fresh(runSlot(), thisDesktop);
    EXPECT_EQ(fresh.editor->engine(), Engine::command) << "a new Action slot is a command here";
    EXPECT_EQ(fresh.editor->engines(), (std::vector<Engine>{Engine::quickAction, Engine::command}));
    EXPECT_EQ(titles(fresh.editor->readyMadeMenu()), (std::vector<std::string>{"Terminal here", "Claude Code here", "Copy path"}));
    EXPECT_EQ(titles(fresh.editor->showMenu()), (std::vector<std::string>{"In the background", "In Terminal"}));
    fresh.editor->typeCommand("ls");
    EXPECT_EQ(fresh.stored.run->engine, Engine::command);

    // A slot made elsewhere keeps its own engine and terminal in view, so the person sees what it is.
    DuziAction stored = runSlot();
    stored.run = DuziRunSpec{Engine::shortcut, "Tidy", Context::none, Show::iterm, true};
    Host old(stored, thisDesktop);
    EXPECT_EQ(old.editor->engines(), (std::vector<Engine>{Engine::shortcut, Engine::quickAction, Engine::command}));
    stored.run = DuziRunSpec{Engine::command, "ls", Context::none, Show::iterm, true};
    old.select(stored);
    EXPECT_EQ(titles(old.editor->showMenu()), (std::vector<std::string>{"In the background", "In Terminal", "In iTerm"}));

    Host everywhere(runSlot());
    EXPECT_EQ(everywhere.editor->engine(), Engine::shortcut) << "where the shortcuts tool exists it stays the default";
}

} // namespace
} // namespace vorn
