/*
 * Tests how the icon chooser turns user actions into edits of one action slot, and how the colour
 * row describes and stores its mode. ChooserStage plays the owner: it supplies the services,
 * records popouts, panels and dialogs, and holds the slot. An edit travels from the chooser
 * through the edit callback into the stored slot and returns to the chooser through setLive().
 * Deferred work waits in a queue until a test runs it. The colour row tests need no stage, since
 * they call its functions directly on a slot.
 */
#include "icons/DuziIconChooser.h"
#include "icons/DuziIconColourRow.h"

#include "model/DuziActionKind.h"
#include "model/DuziBrand.h"
#include "model/DuziConfiguration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {
namespace {

// Shared by the slots and the expected icons, so a row that expects the app icon compares against
// the slot's own target.
const std::string appTarget = "/usr/share/applications/org.example.Editor.desktop";

// Sets only the fields the chooser tests vary. Tint, title and colour mode keep their defaults
// unless a test assigns them afterwards.
DuziAction slotOf(DuziActionKind kind, std::string target, DuziIcon icon)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = kind;
    slot.target = std::move(target);
    slot.icon = std::move(icon);
    return slot;
}

// The slot editor's part, with a scripted open panel and a popout presenter that records.
struct ChooserStage {
    // The services and the edit callback capture this, so a stage must not be moved once built.
    // The chooser is created in the body, when the members its services use already have their
    // initial values.
    explicit ChooserStage(DuziAction first, bool withPresenter = true) : stored(std::move(first))
    {
        DuziIconChooserServices services;
        // Without a presenter the service stays an empty function, which is the state the fallback
        // test relies on.
        if (withPresenter)
            services.presentPopout = [this](std::optional<DuziIconPopout> popout) {
                // A popout value means open and an empty optional means close. Closing only counts
                // and leaves the request in shown, so a callback stored in that request stays
                // alive while it runs.
                if (popout) shown.push_back(*popout);
                else ++closes;
            };
        services.choosePNGFile = [this](std::string_view message) {
            panelMessages.emplace_back(message);
            return panelAnswer;
        };
        // The variant's type carries the result: bytes mean accepted, a string is the refusal text
        // to show. Any path ending in "photo.png" is refused, whatever pngData holds.
        services.loadPNG = [this](const std::string& path) -> std::variant<std::vector<std::uint8_t>, std::string> {
            if (path.ends_with("photo.png")) return std::string("Only PNG icons can be used. Choose a .png file.");
            return pngData;
        };
        services.inform = [this](const std::string& title, const std::string& message) { dialogs.push_back(title + "|" + message); };
        // The answer is the same for any query. "lc.circle" does not contain "ring", which lets a
        // test tell search hits from names matched in the list.
        services.searchSymbols = [this](std::string_view query) {
            searched.emplace_back(query);
            return std::vector<std::string>{"lc.circle", "lc.ring-found"};
        };
        services.symbolChoices = [] {
            return std::vector<std::string>{"star", "lc.circle", "lc.key-round", "lc.ring-found", "lc.bell-ring"};
        };
        services.displayName = [](const std::string&) { return std::string("Editor"); };
        services.later = [this](std::function<void()> work) { queued.push_back(std::move(work)); };
        // Applies the change to the stored slot first and then gives the chooser the result, so
        // later questions such as selectedOption() see the new icon. The count rises once per
        // callback, however many fields the change touches.
        chooser = std::make_unique<DuziIconChooser>(stored, [this](const std::function<void(DuziAction&)>& change) {
            change(stored);
            ++edits;
            chooser->setLive(stored);
        }, std::move(services));
    }
    // Takes the whole queue before running it. Work that queues more work therefore neither
    // disturbs the loop nor runs in the same turn.
    void runQueued()
    {
        auto work = std::move(queued);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        queued.clear();
        for (auto& item : work) item();
    }
    // Looks at the newest popout. At least one must have been shown, and std::get throws if it was
    // the symbol picker. The reference points into shown, so fetch it again after another popout
    // opens.
    DuziGeneratedSheetRequest& sheet() { return std::get<DuziGeneratedSheetRequest>(shown.back().content); }

    DuziAction stored;
    std::unique_ptr<DuziIconChooser> chooser;
    std::vector<DuziIconPopout> shown;
    int closes = 0;
    int edits = 0;
    // Empty stands for a cancelled panel. Set it before the action that opens the panel, because
    // the answer is read during that call.
    std::optional<std::string> panelAnswer;
    std::vector<std::string> panelMessages;
    std::vector<std::uint8_t> pngData{0x89, 'P', 'N', 'G'};
    std::vector<std::string> dialogs;
    std::vector<std::string> searched;
    std::vector<std::function<void()>> queued;
};

TEST(DuziIconChooser, OptionsSelectionAndHelpFollowTheSlotsKindAndIcon)
{
    using S = DuziIconSourceKind;
    struct Case {
        const char* name;
        DuziAction slot;
        std::vector<S> options;
        // Empty when the slot's icon belongs to none of the options on offer.
        std::optional<S> selected;
        std::string help;
        bool pictureButtons;
        bool colourRow;
    };
    // The app and generated options need an app or file slot with a target, so the link and the
    // app with an empty target offer only symbol and image. The colour row follows the icon
    // instead: it is hidden for symbols and shown for file, flat and image icons, even on a link.
    // The picture buttons appear for images alone.
    const std::vector<Case> cases{
        {"app with its icon", slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget)),
         {S::app, S::generated, S::symbol, S::image}, S::app, "Choose how this icon looks", false, true},
        {"file with a trace", slotOf(DuziActionKind::file, "/tmp/a.txt", DuziIcon::flat("/tmp/a.txt")),
         {S::app, S::generated, S::symbol, S::image}, S::generated, "Choose how this icon looks", false, true},
        {"app with a designed symbol", slotOf(DuziActionKind::app, appTarget, DuziIcon::symbol("lc.pen")),
         {S::app, S::generated, S::symbol, S::image}, S::symbol, "Choose another symbol", false, false},
        {"app with a picture", slotOf(DuziActionKind::app, appTarget, DuziIcon::image({1, 2})),
         {S::app, S::generated, S::symbol, S::image}, S::image, "Choose another image", true, true},
        {"link with a symbol", slotOf(DuziActionKind::link, "https://example.org", DuziIcon::symbol("link")),
         {S::symbol, S::image}, S::symbol, "Choose another symbol", false, false},
        {"link still showing a file icon", slotOf(DuziActionKind::link, "https://example.org", DuziIcon::file(appTarget)),
         {S::symbol, S::image}, std::nullopt, "Choose how this icon looks", false, true},
        {"app with an empty target", slotOf(DuziActionKind::app, "", DuziIcon::image({1})),
         {S::symbol, S::image}, S::image, "Choose another image", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooserStage stage(c.slot);
        EXPECT_EQ(stage.chooser->sourceOptions(), c.options);
        EXPECT_EQ(stage.chooser->selectedOption(), c.selected);
        EXPECT_EQ(stage.chooser->chipHelp(), c.help);
        EXPECT_EQ(stage.chooser->showsPictureButtons(), c.pictureButtons);
        EXPECT_EQ(stage.chooser->showsColour(true), c.colourRow);
        // Passing false hides the colour row whatever the icon is.
        EXPECT_FALSE(stage.chooser->showsColour(false));
        // The row has its own test for visibility, and it must agree with what the chooser reports
        // for true.
        EXPECT_EQ(DuziIconColourRow::isShown(c.slot), c.colourRow);
    }
    EXPECT_EQ(title(S::symbol), "Symbol");
    EXPECT_EQ(title(S::app), "App icon");
}

TEST(DuziIconChooser, EachUserActionWritesOnlyWhatItsRowSays)
{
    struct Case {
        const char* action;
        std::function<void(ChooserStage&)> act;
        DuziIcon icon;
        DuziTint tint;
        std::optional<DuziIconColour> colour;
    };
    // Accepting a traced or designed symbol from the generated sheet turns the tint white. A
    // coloured trace keeps the blue tint and stores the original colour mode instead. The other
    // rows change the icon alone, including a symbol taken from the ordinary picker, which leaves
    // the tint blue.
    const std::vector<Case> cases{
        {"App icon segment", [](ChooserStage& s) { s.chooser->choose(DuziIconSourceKind::app); }, DuziIcon::file(appTarget),
         DuziTint::blue, std::nullopt},
        {"symbol from the popout", [](ChooserStage& s) {
             s.chooser->choose(DuziIconSourceKind::symbol);
             auto& pick = std::get<DuziSymbolPickRequest>(s.shown.back().content);
             pick.onPick("lc.star");
             pick.onClose();
         }, DuziIcon::symbol("lc.star"), DuziTint::blue, std::nullopt},
        {"accepted PNG", [](ChooserStage& s) {
             s.panelAnswer = "/home/u/icon.png";
             s.chooser->choose(DuziIconSourceKind::image);
         }, DuziIcon::image({0x89, 'P', 'N', 'G'}), DuziTint::blue, std::nullopt},
        {"traced symbol", [](ChooserStage& s) { s.chooser->choose(DuziIconSourceKind::generated); s.sheet().callbacks.onUseTraced(); },
         DuziIcon::flat(appTarget), DuziTint::white, std::nullopt},
        {"coloured trace", [](ChooserStage& s) { s.chooser->choose(DuziIconSourceKind::generated); s.sheet().callbacks.onUseTracedColour(); },
         DuziIcon::flat(appTarget), DuziTint::blue, DuziIconColour::original},
        {"designed symbol", [](ChooserStage& s) { s.chooser->choose(DuziIconSourceKind::generated); s.sheet().callbacks.onUseDesigned("lc.pen-tool"); },
         DuziIcon::symbol("lc.pen-tool"), DuziTint::white, std::nullopt},
        {"keep the app icon", [](ChooserStage& s) { s.chooser->choose(DuziIconSourceKind::generated); s.sheet().callbacks.onKeepOriginal(); },
         DuziIcon::file(appTarget), DuziTint::blue, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The starting symbol differs from each expected icon, and the blue tint from white, so a
        // row cannot pass without its write taking place.
        DuziAction slot = slotOf(DuziActionKind::app, appTarget, DuziIcon::symbol("lc.pen"));
        slot.tint = DuziTint::blue;
        slot.title = "Editor";
        ChooserStage stage(slot);
        c.act(stage);
        // Icon, tint and colour mode must arrive in one edit, not one edit per field. Closing the
        // symbol popout after a pick must not add another.
        EXPECT_EQ(stage.edits, 1);
        EXPECT_EQ(stage.stored.icon, c.icon);
        EXPECT_EQ(stage.stored.tint, c.tint);
        EXPECT_EQ(stage.stored.iconColour, c.colour);
        EXPECT_EQ(stage.stored.title, "Editor");
        EXPECT_EQ(stage.stored.kind, DuziActionKind::app);
    }
}

TEST(DuziIconChooser, GeneratedSheetOpensWithTheTargetAndClosesAfterEachCallback)
{
    ChooserStage stage(slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget)));
    stage.chooser->choose(DuziIconSourceKind::generated);
    ASSERT_EQ(stage.shown.size(), 1u);
    EXPECT_EQ(stage.shown[0].id, "generated-icon");
    EXPECT_EQ(stage.sheet().path, appTarget);
    EXPECT_EQ(stage.sheet().name, "Editor");
    EXPECT_EQ(stage.sheet().current, DuziIcon::file(appTarget));
    EXPECT_EQ(stage.edits, 0) << "opening changes nothing";
    // Cancelling closes the popout but leaves the slot alone, so the selected option is still the
    // app icon.
    stage.sheet().callbacks.onCancel();
    EXPECT_EQ(stage.closes, 1);
    EXPECT_EQ(stage.edits, 0);
    EXPECT_EQ(stage.chooser->selectedOption(), DuziIconSourceKind::app);
    stage.chooser->choose(DuziIconSourceKind::generated);
    stage.sheet().callbacks.onUseDesigned("lc.pen");
    EXPECT_EQ(stage.closes, 2);
    // A designed symbol is stored as an ordinary symbol icon, so the selection moves to the symbol
    // option and not to the generated one. Only a flat icon selects generated.
    EXPECT_EQ(stage.chooser->selectedOption(), DuziIconSourceKind::symbol);
}

TEST(DuziIconChooser, WithoutPresenterTheSymbolPickerFallsBackAndTheSheetDoesNotOpen)
{
    ChooserStage stage(slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget)), false);
    stage.chooser->choose(DuziIconSourceKind::generated);
    // Reopening defers its work, so the queue has to run before the missing edit proves anything.
    stage.chooser->reopenCurrentSource();
    stage.runQueued();
    EXPECT_EQ(stage.edits, 0);
    EXPECT_FALSE(stage.chooser->showsSymbols());
    stage.chooser->choose(DuziIconSourceKind::symbol);
    // With no popout presenter the chooser raises its own flag for a symbol sheet, and
    // finishOwnSymbolSheet() lowers it again.
    EXPECT_TRUE(stage.chooser->showsSymbols());
    stage.chooser->setQuery("bell");
    // An empty result means the sheet was dismissed: no edit is made. A name, as in the second
    // round, is written as a symbol icon.
    stage.chooser->finishOwnSymbolSheet(std::nullopt);
    EXPECT_FALSE(stage.chooser->showsSymbols());
    EXPECT_EQ(stage.edits, 0);
    EXPECT_EQ(stage.chooser->query(), "bell") << "the search stays for the next time";
    stage.chooser->choose(DuziIconSourceKind::symbol);
    stage.chooser->finishOwnSymbolSheet("lc.bell-ring");
    EXPECT_EQ(stage.stored.icon, DuziIcon::symbol("lc.bell-ring"));
    EXPECT_FALSE(stage.chooser->showsSymbols());
}

TEST(DuziIconChooser, ChipReopensTheCurrentSourceOnALaterTurn)
{
    struct Case {
        DuziAction slot;
        std::optional<std::string> popout; // none: the open panel
    };
    // A file icon has no source of its own to reopen, so the chip leads to the generated sheet,
    // just as it does for a flat trace. An image goes back to the open panel.
    const std::vector<Case> cases{
        {slotOf(DuziActionKind::app, appTarget, DuziIcon::symbol("lc.pen")), "icon-symbol"},
        {slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget)), "generated-icon"},
        {slotOf(DuziActionKind::app, appTarget, DuziIcon::flat(appTarget)), "generated-icon"},
        {slotOf(DuziActionKind::app, appTarget, DuziIcon::image({1})), std::nullopt},
    };
    for (const Case& c : cases) {
        ChooserStage stage(c.slot);
        stage.chooser->reopenCurrentSource();
        // Both lists are checked because the reopened source may be a popout or the panel.
        EXPECT_TRUE(stage.shown.empty() && stage.panelMessages.empty()) << "nothing happens during the click";
        stage.runQueued();
        if (c.popout) {
            ASSERT_EQ(stage.shown.size(), 1u);
            EXPECT_EQ(stage.shown[0].id, *c.popout);
        } else {
            // The panel gets no answer here and so counts as cancelled. The recorded message is
            // the evidence that it opened.
            EXPECT_EQ(stage.panelMessages, std::vector<std::string>{"Choose a PNG icon with a transparent background."});
        }
    }
    // A link still showing a file icon: the sheet needs a target, so the chip does nothing.
    ChooserStage link(slotOf(DuziActionKind::link, "https://example.org", DuziIcon::file(appTarget)));
    // The slot has no selected option, and a link offers no generated source.
    link.chooser->reopenCurrentSource();
    link.runQueued();
    EXPECT_TRUE(link.shown.empty());
    EXPECT_EQ(link.edits, 0);
}

TEST(DuziIconChooser, SymbolPickerPopoutStartsFromTheCurrentSymbol)
{
    ChooserStage symbol(slotOf(DuziActionKind::link, "https://x", DuziIcon::symbol("lc.globe")));
    symbol.chooser->openSymbolPicker();
    EXPECT_EQ(std::get<DuziSymbolPickRequest>(symbol.shown.back().content).selection, "lc.globe");
    ChooserStage file(slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget)));
    file.chooser->openSymbolPicker();
    // A file icon has no symbol name, so the picker starts with an empty selection instead of the
    // file's path.
    EXPECT_EQ(std::get<DuziSymbolPickRequest>(file.shown.back().content).selection, "");
}

TEST(DuziIconChooser, PNGPanelCancelOrRefusalLeavesTheSlot)
{
    // The brand name is global and other tests in the process share it, so it is put back at the
    // end. Only EXPECT checks are used in between: a failing ASSERT would return early and leave
    // the changed name behind.
    const auto original = DuziBrand::name;
    DuziBrand::name = "Vorn";
    ChooserStage stage(slotOf(DuziActionKind::app, appTarget, DuziIcon::image({7})));
    stage.chooser->choose(DuziIconSourceKind::image); // already selected: the panel opens again
    EXPECT_EQ(stage.panelMessages.size(), 1u);
    EXPECT_TRUE(stage.dialogs.empty());
    EXPECT_EQ(stage.edits, 0);

    stage.panelAnswer = "/home/u/photo.png"; // a JPEG in disguise
    stage.chooser->choosePNG();
    // The dialog takes its title from the brand name and its text from the loader's refusal,
    // joined here with "|".
    EXPECT_EQ(stage.dialogs, std::vector<std::string>{"Vorn|Only PNG icons can be used. Choose a .png file."});
    EXPECT_EQ(stage.edits, 0);
    EXPECT_EQ(stage.stored.icon, DuziIcon::image({7}));
    DuziBrand::name = original;
}

TEST(DuziIconChooser, AppSegmentAlreadySelectedWritesTheSameIconAgain)
{
    ChooserStage stage(slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget)));
    stage.chooser->choose(DuziIconSourceKind::app);
    // Choosing the current option is not filtered out: the same icon is written again and counts
    // as an edit.
    EXPECT_EQ(stage.edits, 1);
    ChooserStage link(slotOf(DuziActionKind::link, "https://x", DuziIcon::symbol("link")));
    link.chooser->choose(DuziIconSourceKind::app);
    // A link does not offer the app option, so choosing it there is ignored.
    EXPECT_EQ(link.edits, 0);
}

TEST(DuziIconChooser, RemoveGivesTheAppIconOrTheKindsDefault)
{
    struct Case {
        DuziActionKind kind;
        std::string target;
        DuziIcon expected;
    };
    // The app icon comes back only where the slot has a target and a kind that offers it. The link
    // has a target but still gets the default symbol of its kind, and so does the app with an
    // empty target.
    const std::vector<Case> cases{
        {DuziActionKind::app, appTarget, DuziIcon::file(appTarget)},
        {DuziActionKind::file, "/tmp/report.pdf", DuziIcon::file("/tmp/report.pdf")},
        {DuziActionKind::link, "https://x", DuziIcon::symbol(std::string(defaultIconSymbol(DuziActionKind::link)))},
        {DuziActionKind::app, "", DuziIcon::symbol(std::string(defaultIconSymbol(DuziActionKind::app)))},
    };
    for (const Case& c : cases) {
        ChooserStage stage(slotOf(c.kind, c.target, DuziIcon::image({1, 2, 3})));
        stage.chooser->removePicture();
        EXPECT_EQ(stage.stored.icon, c.expected);
    }
}

TEST(DuziIconChooser, SymbolResultsPutTheSearchFirstThenListNamesContainingTheQuery)
{
    ChooserStage stage(slotOf(DuziActionKind::link, "https://x", DuziIcon::symbol("link")));
    const std::vector<std::string> all{"star", "lc.circle", "lc.key-round", "lc.ring-found", "lc.bell-ring"};
    for (const char* blank : {"", "   ", "\n\t "}) {
        stage.chooser->setQuery(blank);
        EXPECT_EQ(stage.chooser->symbolResults(), all);
    }
    // A blank query returns the plain list without asking the search service at all.
    EXPECT_TRUE(stage.searched.empty());
    // The query is trimmed and lower-cased to "ring" before use. Search gives lc.circle and
    // lc.ring-found; the list then adds names containing "ring", which are lc.ring-found and
    // lc.bell-ring. The repeated lc.ring-found is dropped, leaving three results.
    stage.chooser->setQuery("  RING \n");
    EXPECT_EQ(stage.chooser->symbolResults(),
              (std::vector<std::string>{"lc.circle", "lc.ring-found", "lc.bell-ring"}));
    EXPECT_EQ(stage.searched, std::vector<std::string>{"ring"});
}

TEST(DuziIconColourRow, ChoicesTitlesAndCaptions)
{
    std::vector<std::string> titles;
    for (const auto& choice : DuziIconColourRow::colourChoices()) titles.push_back(DuziIconColourRow::colourChoiceTitle(choice));
    EXPECT_EQ(titles, (std::vector<std::string>{"Ring default", "Full colour", "On hover", "Greyscale"}));

    struct Case {
        std::optional<DuziIconColour> slot;
        DuziIconColour configuration;
        std::string caption;
    };
    // Only a slot without its own mode names the configuration's mode in the caption. Once the
    // slot has a mode the configuration no longer matters, as the last row shows: the slot is grey
    // while the configuration asks for full colour.
    const std::vector<Case> cases{
        {std::nullopt, DuziIconColour::onHover, "Follows the ring\u2019s default, \u201COn hover\u201D."},
        {std::nullopt, DuziIconColour::monochrome, "Follows the ring\u2019s default, \u201CGreyscale\u201D."},
        {DuziIconColour::original, DuziIconColour::onHover, "Always shows the icon in its own colours."},
        {DuziIconColour::onHover, DuziIconColour::onHover, "Grey until the pointer is over it, then full colour."},
        {DuziIconColour::monochrome, DuziIconColour::original, "Always grey, even under the pointer."},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziIconColourRow::caption(c.slot, c.configuration), c.caption);
    // The height does not grow evenly: the first step adds 20 and the second adds 12.
    EXPECT_EQ(DuziIconColourRow::minimumHeight(0), 42);
    EXPECT_EQ(DuziIconColourRow::minimumHeight(1), 62);
    EXPECT_EQ(DuziIconColourRow::minimumHeight(2), 74);
}

TEST(DuziIconColourRow, ChoosingStoresTheValueEvenWhenItEqualsTheConfigurations)
{
    DuziAction slot = slotOf(DuziActionKind::app, appTarget, DuziIcon::file(appTarget));
    // Stands in for the owner's edit callback and applies the change to the local slot at once.
    auto edit = [&slot](const std::function<void(DuziAction&)>& change) { change(slot); };
    DuziIconColourRow::choose(edit, DuziIconColour::onHover);
    EXPECT_EQ(slot.iconColour, DuziIconColour::onHover);
    // An empty choice clears the slot's own mode, which makes it follow the ring's default again.
    DuziIconColourRow::choose(edit, std::nullopt);
    EXPECT_FALSE(slot.iconColour);
}

TEST(DuziIconColourRow, ReturnsWithTheStoredModeWhenASymbolBecomesTheAppIcon)
{
    DuziAction slot = slotOf(DuziActionKind::app, appTarget, DuziIcon::symbol("lc.pen"));
    // A symbol hides the row but does not erase the stored mode, so the mode is still there when
    // the icon becomes a file again.
    slot.iconColour = DuziIconColour::monochrome;
    EXPECT_FALSE(DuziIconColourRow::isShown(slot));
    slot.icon = DuziIcon::file(appTarget);
    EXPECT_TRUE(DuziIconColourRow::isShown(slot));
    EXPECT_EQ(slot.iconColour, DuziIconColour::monochrome);
}

} // namespace
} // namespace vorn
