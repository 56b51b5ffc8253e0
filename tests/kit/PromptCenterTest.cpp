#include "kit/DuziPromptCenter.h"
#include "kit/GlassDialogLayout.h"
#include "kit/GlassMenuLayout.h"
#include "kit/KeepWordsTogether.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

DuziGlassMenuItem entry(std::string title, std::function<void()> run = [] {})
{
    DuziGlassMenuItem item;
    item.title = std::move(title);
    item.run = std::move(run);
    return item;
}

std::vector<DuziGlassMenuItem> entries(int n)
{
    std::vector<DuziGlassMenuItem> items;
    for (int i = 0; i < n; ++i) items.push_back(entry("Item " + std::to_string(i)));
    return items;
}

TEST(PromptCenterTest, OneMenuAndOneDialogAtATime)
{
    DuziPromptCenter center([] { return Vec2{300, 200}; });
    int ran = 0;
    center.showMenu({entry("A", [&ran] { ++ran; })}, std::nullopt, false);
    ASSERT_TRUE(center.menu().value());
    EXPECT_EQ(center.menu().value()->anchor, (Vec2{300, 200}));

    // A dialog closes the menu without running an entry.
    DuziGlassDialog first;
    bool firstRan = false;
    first.onConfirm = [&firstRan](const std::string&) { firstRan = true; };
    first.onCancel = [&firstRan] { firstRan = true; };
    first.cancelTitle = "Cancel";
    center.present(first);
    EXPECT_FALSE(center.menu().value());
    EXPECT_EQ(ran, 0);

    // A second dialog replaces the first, whose closures never run.
    center.inform("Done", "It worked.");
    EXPECT_EQ(center.dialog().value()->confirmTitle, "OK");
    EXPECT_FALSE(center.dialog().value()->cancelTitle);
    EXPECT_FALSE(firstRan);

    // A menu published under a dialog stays until closed; an empty list changes nothing.
    center.showMenu(entries(2), std::nullopt, true);
    const Uuid menuId = center.menu().value()->id;
    center.showMenu({}, std::nullopt, false);
    EXPECT_EQ(center.menu().value()->id, menuId);
    EXPECT_TRUE(center.dialog().value());

    // Escape on a dialog without a cancelling button does nothing.
    center.cancel();
    EXPECT_TRUE(center.dialog().value());
    center.confirm("ignored");
    EXPECT_FALSE(center.dialog().value());
}

TEST(PromptCenterTest, ConfirmClosesFirstAndCancelRunsFirst)
{
    DuziPromptCenter center;
    std::string received = "unset";
    DuziGlassDialog rename;
    rename.text = "Old";
    rename.cancelTitle = "Cancel";
    rename.onConfirm = [&](const std::string& text) {
        received = text;
        EXPECT_FALSE(center.dialog().value()); // closed before the action
        center.inform("Renamed", "");          // and what it presents stays
    };
    center.present(rename);
    center.confirm("New");
    EXPECT_EQ(received, "New");
    ASSERT_TRUE(center.dialog().value());
    EXPECT_EQ(center.dialog().value()->title, "Renamed");

    // Without a field the confirmation passes the empty string.
    DuziGlassDialog plain;
    plain.onConfirm = [&](const std::string& text) { received = text; };
    center.present(plain);
    center.confirm("typed elsewhere");
    EXPECT_EQ(received, "");

    // A dialog that onCancel presents survives the closing of the cancelled one.
    DuziGlassDialog ask;
    ask.cancelTitle = "Cancel";
    ask.onCancel = [&] { center.inform("Kept", "Nothing was changed."); };
    center.present(ask);
    center.cancel();
    ASSERT_TRUE(center.dialog().value());
    EXPECT_EQ(center.dialog().value()->title, "Kept");
}

TEST(PromptCenterTest, ChoosingAnEntryClosesTheMenuThenRunsItOnce)
{
    DuziPromptCenter center;
    int runs = 0;
    bool menuOpenWhileRunning = true;
    auto items = entries(1);
    items.push_back(DuziGlassMenuItem::separator());
    auto disabled = entry("Off", [&runs] { runs += 100; });
    disabled.enabled = false;
    items.push_back(disabled);
    items.push_back(entry("Go", [&] {
        ++runs;
        menuOpenWhileRunning = center.menu().value() != nullptr;
    }));
    center.showMenu(items, std::nullopt, false);
    const Uuid id = center.menu().value()->id;
    center.choose(id, 1); // separator
    center.choose(id, 2); // disabled
    EXPECT_TRUE(center.menu().value());
    center.choose(id, 3);
    center.choose(id, 3); // the menu is gone
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(menuOpenWhileRunning);
}

TEST(PromptCenterTest, PointerAnchorFlipsAndUnscales)
{
    const Vec2 anchor = promptPointerAnchor({112, 224}, 672);
    EXPECT_NEAR(anchor.x, 100, 1e-9);
    EXPECT_NEAR(anchor.y, 400, 1e-9);
}

TEST(PromptCenterTest, DialogLayouts)
{
    DuziGlassDialog info;
    info.title = "Saved";
    info.message = "All good.";
    auto layout = glassDialogLayout(info);
    EXPECT_EQ(layout.width, 440);
    EXPECT_FALSE(layout.centred);
    EXPECT_EQ(layout.icon, "info.circle");
    EXPECT_EQ(layout.confirmWidth, 104);
    EXPECT_FALSE(layout.cancelWidth);

    DuziGlassDialog remove;
    remove.cancelTitle = "Cancel";
    remove.destructive = true;
    remove.confirmTitle = "Remove this ring"; // 16 characters
    EXPECT_EQ(glassDialogLayout(remove).icon, "exclamationmark.triangle");
    EXPECT_EQ(glassDialogLayout(remove).confirmWidth, 148);
    EXPECT_EQ(*glassDialogLayout(remove).cancelWidth, 92);
    EXPECT_FALSE(glassDialogLayout(remove).hasBody);
    remove.destructive = false;
    EXPECT_EQ(glassDialogLayout(remove).icon, "questionmark.circle");
    remove.symbol = "trash";
    EXPECT_EQ(glassDialogLayout(remove).icon, "trash");

    DuziGlassDialog rename;
    rename.text = "Ring";
    layout = glassDialogLayout(rename);
    EXPECT_EQ(layout.width, 340);
    EXPECT_TRUE(layout.centred);
    EXPECT_EQ(layout.icon, "pencil");
    EXPECT_TRUE(layout.hasBody);
    rename.text.reset();
    rename.compact = true;
    EXPECT_EQ(glassDialogLayout(rename).width, 340);
}

TEST(PromptCenterTest, DialogParagraphsAndLabels)
{
    EXPECT_EQ(dialogParagraphTexts("One.\n\n\n\nTwo."), (std::vector<std::string>{"One.", "Two."}));
    EXPECT_EQ(dialogParagraphTexts("One\nline.").size(), 1u);
    EXPECT_TRUE(dialogParagraphTexts("  \n\n  ").empty());

    EXPECT_EQ(dialogParagraph("Note: it moved."), (DialogParagraph{"Note:", " it moved."}));
    EXPECT_EQ(dialogParagraph("Note:it moved."), (DialogParagraph{"", "Note:it moved."}));
    EXPECT_EQ(dialogParagraph("A label far too long to count: here"), (DialogParagraph{"", "A label far too long to count: here"}));
    EXPECT_EQ(dialogParagraph("Exactly twenty-two ch: x").label, "Exactly twenty-two ch:");
}

TEST(PromptCenterTest, KeepWordsTogether)
{
    const std::string nb = "\xC2\xA0";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Remove the ring now", "Remove the" + nb + "ring" + nb + "now"},
        {"Remove the ring immediately", "Remove the ring" + nb + "immediately"},
        {"Alone", "Alone"},
        {"Two words", "Two" + nb + "words"},
        {"Already" + nb + "kept", "Already" + nb + "kept"},
        {"a b" + nb + "c", "a b" + nb + "c"},
        {"Ça va très bien", "Ça va" + nb + "très" + nb + "bien"},
    };
    for (const Case& c : cases) EXPECT_EQ(keepWordsTogether(c.text, 12), c.expected) << c.text;
}

TEST(PromptCenterTest, MenuSizes)
{
    EXPECT_EQ(glassMenuSize(entries(1), false, std::nullopt), (GlassMenuSize{176, 40, true}));
    auto three = entries(3);
    three.insert(three.begin() + 1, DuziGlassMenuItem::separator());
    EXPECT_EQ(glassMenuSize(three, false, std::nullopt).height, 113);
    EXPECT_FALSE(glassMenuSize({DuziGlassMenuItem::separator()}, false, std::nullopt).single);

    const std::vector<DuziGlassMenuItem> tenLetters{entry("Ten letter")};
    EXPECT_NEAR(glassMenuSize(tenLetters, true, std::nullopt).width, 154, 1e-9);
    EXPECT_EQ(glassMenuSize(tenLetters, false, std::nullopt).width, 176);
    EXPECT_EQ(glassMenuSize({entry(std::string(40, 'x'))}, false, std::nullopt).width, 320);
    EXPECT_EQ(glassMenuSize(tenLetters, false, Box{0, 0, 400, 20}).width, 400);
    EXPECT_EQ(glassMenuSize({entry("Close")}, true, Box{0, 0, 90, 20}).width, 120);
    EXPECT_EQ(glassMenuSize({entry("Close")}, true, Box{0, 0, 200, 20}).width, 200);
}

TEST(PromptCenterTest, MenuPlacementInTheContent)
{
    const GlassMenuSize size{176, 102, false};
    struct Case {
        Vec2 anchor;
        std::optional<Box> from;
        double width;
        Vec2 expected;
    };
    const Case cases[] = {
        {{300, 200}, std::nullopt, 176, {286, 206}},
        {{860, 200}, std::nullopt, 176, {696, 206}},
        {{300, 600}, std::nullopt, 176, {286, 492}},
        {{0, 0}, Box{40, 100, 200, 28}, 200, {40, 134}},
        {{0, 0}, std::nullopt, 176, {8, 6}},
        {{300, 640}, Box{300, 10, 100, 630}, 176, {300, 8}}, // no room below or above
    };
    for (const Case& c : cases) {
        DuziOpenMenu menu;
        menu.anchor = c.anchor;
        menu.from = c.from;
        EXPECT_EQ(glassMenuPlacement(menu, {c.width, size.height, false}, 880, 652), c.expected)
            << c.anchor.x << "," << c.anchor.y;
    }
}

} // namespace
} // namespace vorn
