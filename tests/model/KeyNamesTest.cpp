// Display texts: key names through a keyboard layout, device button names, text slot titles, the
// brand and base ring names, Roman numerals and the symbol search.

#include "model/DuziBrand.h"
#include "model/DuziHIDSignature.h"
#include "model/DuziKeyNames.h"
#include "model/DuziKeystroke.h"
#include "model/DuziRoman.h"
#include "model/DuziSymbolSearch.h"
#include "model/DuziTextSlotTitle.h"
#include "platform/fake/UsKeyboardLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace vorn {
namespace {

// A layout that types what a test says, for keys the US layout does not cover.
class TableLayout final : public KeyboardLayout {
public:
    // Takes the whole table up front; the tests give it codes with texts that include umlauts,
    // trailing blanks and a bare newline.
    explicit TableLayout(std::map<std::uint16_t, std::string> keys) : keys_(std::move(keys)) {}
    std::optional<std::string> textForKey(std::uint16_t code) const override
    {
        // A code missing from the table gives nullopt, the layout's way to say that a key types
        // nothing. That differs from a key that types a blank, which the tests enter as a text of
        // its own.
        auto found = keys_.find(code);
        if (found == keys_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::uint16_t, std::string> keys_;
};

// The layout is set through static calls and shared by all key naming in the process. Installing a
// fresh US layout before a test and removing it afterwards keeps a test that swaps the layout
// midway from changing the names seen by the next one.
class KeyNames : public ::testing::Test {
protected:
    void SetUp() override { DuziKeyNames::setKeyboardLayout(std::make_shared<UsKeyboardLayout>()); }
    void TearDown() override { DuziKeyNames::setKeyboardLayout(nullptr); }
};

TEST_F(KeyNames, ModifiersComeInFixedOrderBeforeTheKey)
{
    EXPECT_EQ(DuziKeyNames::display(49, 0x40000 | 0x80000), "Ctrl+Alt+Space");
    // The order of the names is fixed: Ctrl, Alt, Shift, Super. Shift (0x20000) comes out before
    // Super (0x100000) although it is the lower bit and is written second here.
    EXPECT_EQ(DuziKeyNames::display(36, 0x100000 | 0x20000), "Shift+Super+Return");
    // 0x1C0000 is 0x40000 + 0x80000 + 0x100000, so with 0x20000 added all four modifiers are set
    // and the whole order is checked at once.
    EXPECT_EQ(DuziKeyNames::display(40, 0x1C0000 | 0x20000), "Ctrl+Alt+Shift+Super+K");
    EXPECT_EQ(DuziKeyNames::display(37, 0x100000), "Super+L");
    // Caps lock (0x10000) and the function-key flag (0x800000) add nothing.
    EXPECT_EQ(DuziKeyNames::modifierString(0x10000 | 0x800000), "");
    EXPECT_EQ(DuziKeyNames::modifierString(0), "");
}

TEST_F(KeyNames, KeysAreNamedByLayoutUpperCasedOrByCode)
{
    EXPECT_EQ(DuziKeyNames::keyString(0), "A");
    EXPECT_EQ(DuziKeyNames::keyString(12), "Q");
    EXPECT_EQ(DuziKeyNames::keyString(27), "-");
    EXPECT_EQ(DuziKeyNames::keyString(122), "F1");
    // The keys PC keyboards have in those places, named as Linux desktops name them.
    const std::pair<std::uint16_t, const char*> fixed[] = {
        {114, "Insert"}, {51, "Backspace"}, {117, "Delete"}, {36, "Return"}, {53, "Esc"},
        {116, "Page Up"}, {123, "Left"}, {76, "Keypad Enter"}, {111, "F12"}, {48, "Tab"},
    };
    // The code is streamed into the message because the loop shares one line, and a failure would
    // otherwise not tell which key was asked for.
    for (const auto& [code, name] : fixed) EXPECT_EQ(DuziKeyNames::keyString(code), name) << code;
    EXPECT_EQ(DuziKeyNames::keyString(66), "Key 66"); // the layout types nothing there
    EXPECT_EQ(DuziKeyNames::keyString(1000), "Key 1000");

    // layoutKeyName gives the text as the layout types it, while keyString upper-cases the same
    // key to "A".
    EXPECT_EQ(DuziKeyNames::layoutKeyName(0), "a");
    EXPECT_EQ(DuziKeyNames::layoutKeyName(49), std::nullopt); // a blank is no name

    // Other layouts: letters upper-cased beyond ASCII, text given untrimmed when not blank.
    TableLayout german({{41, "ö"}, {6, "y"}, {39, "\u00E4 "}, {50, "\n"}});
    // A layout passed as an argument takes the place of the installed one for that call only, so
    // the US layout from SetUp has no part in these results.
    EXPECT_EQ(DuziKeyNames::keyString(41, &german), "Ö");
    EXPECT_EQ(DuziKeyNames::keyString(6, &german), "Y");
    EXPECT_EQ(DuziKeyNames::keyString(39, &german), "\u00C4 ");
    // The table does hold key 50, but its text is only a newline; blank text counts as no name and
    // the code is shown instead.
    EXPECT_EQ(DuziKeyNames::keyString(50, &german), "Key 50");
    // An explicit nullptr means no layout at all. It does not fall back to the installed US
    // layout, which would have given "A".
    EXPECT_EQ(DuziKeyNames::keyString(0, nullptr), "Key 0");
}

TEST_F(KeyNames, KeystrokeDisplayIgnoresLowModifierBits)
{
    // 0x18 lies far below the modifier bits, so of 0x100000 | 0x18 only Super is shown.
    EXPECT_EQ((DuziKeystroke{40, 0x100000 | 0x18}.displayString()), "Super+K");
    EXPECT_EQ((DuziKeystroke{12, 0x140000}.displayString()), "Ctrl+Super+Q");
}

TEST_F(KeyNames, LayoutChangesShowAtOnce)
{
    EXPECT_EQ(DuziKeyNames::keyString(16), "Y");
    // Names are looked up in the layout installed at the time of the call, so nothing may be
    // remembered across a swap: key 16 goes from "Y" to "Z" to "Key 16". The map type is spelled
    // out because make_shared cannot deduce it from a braced list.
    DuziKeyNames::setKeyboardLayout(std::make_shared<TableLayout>(std::map<std::uint16_t, std::string>{{16, "z"}}));
    EXPECT_EQ(DuziKeyNames::keyString(16), "Z");
    DuziKeyNames::setKeyboardLayout(nullptr);
    EXPECT_EQ(DuziKeyNames::keyString(16), "Key 16");
}

TEST(DeviceButtonNames, ByPageAndUsage)
{
    // The page picks the wording and the number format. Page 0xFF43 has two named usages and gives
    // others in hex, page 0x0C uses hex as well, and page 0x09 counts in decimal. Other pages add
    // the page itself. Hex is padded to two digits but not cut, so 0x5 becomes 0x05 and 0x223
    // stays whole.
    const struct {
        std::int64_t page, usage;
        const char* name;
    } cases[] = {
        {0xFF43, 0xC3, "Gesture button"},
        {0xFF43, 0xC4, "Wheel mode button"},
        {0xFF43, 0x53, "Logitech button 0x53"},
        {0xFF43, 0x5, "Logitech button 0x05"},
        {0x0C, 0xE9, "Media button 0xE9"},
        {0x0C, 0x223, "Media button 0x223"},
        {0x09, 4, "Button 4"},
        {0x01, 2, "Button 2 on page 0x01"},
        {0xFF00, 17, "Button 17 on page 0xFF00"},
    };
    for (const auto& c : cases) EXPECT_EQ(hidButtonName(c.page, c.usage), c.name);
    // The text stored with the signature does not reach the display name; page and usage alone
    // decide it.
    EXPECT_EQ((DuziHIDSignature{0x0C, 0xE9, "Any mouse"}.displayName()), "Media button 0xE9");
}

TEST(TextSlotTitle, FirstVisibleLineShortenedAtAWord)
{
    EXPECT_EQ(textSlotTitle("\n\n  hello  \nsecond", 40), "hello");
    // The Unicode line and paragraph separators end a line just as "\n" does; otherwise the title
    // would run on into "rest".
    EXPECT_EQ(textSlotTitle("\r\n\u2028\tGreeting\u2029rest", 40), "Greeting");
    EXPECT_EQ(textSlotTitle("     ", 40), "Text");
    EXPECT_EQ(textSlotTitle("", 40), "Text");
    // A line of exactly the limit is kept whole, without an ellipsis.
    EXPECT_EQ(textSlotTitle(std::string(40, 'x'), 40), std::string(40, 'x'));

    // 60 characters: cut to 40, back to the last space, trailing punctuation dropped.
    const std::string line = "Dear team, thanks for the quick reply; see the notes below for more";
    // The first 40 characters end in "reply; s". Going back to the last space leaves "reply;", and
    // the semicolon is dropped before the ellipsis.
    EXPECT_EQ(textSlotTitle(line, 40), "Dear team, thanks for the quick reply…");
    // The cut falls inside "eta:", so the title goes back to "zeta". Only punctuation at the end
    // is trimmed; the comma and semicolon further in stay.
    EXPECT_EQ(textSlotTitle("Alpha, beta; gamma delta epsilon zeta eta: theta iota kappa", 40),
              "Alpha, beta; gamma delta epsilon zeta…");
    // No space to cut at: the first 40 characters, punctuation trimmed.
    EXPECT_EQ(textSlotTitle(std::string(39, 'a') + "-" + std::string(20, 'b'), 40), std::string(39, 'a') + "…");
    // Nothing left after trimming: the uncut piece.
    EXPECT_EQ(textSlotTitle(std::string(45, '-'), 40), std::string(40, '-') + "…");
    // Characters are user-perceived: a family emoji counts once.
    const std::string family = "👩‍👩‍👧";
    std::string emoji;
    // One family is three emoji held together by two joiners, 18 bytes in UTF-8. 41 of them are
    // one over the limit, so exactly one must go, and a count of bytes or code points would cut
    // much earlier or inside a family.
    for (int i = 0; i < 41; ++i) emoji += family;
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += family;
    EXPECT_EQ(textSlotTitle(emoji, 40), expected + "…");
}

TEST(Brand, BaseNameOfNewRings)
{
    // baseDuziName accepts this local type, so it works on any element with a name and the test
    // needs no real ring.
    struct Ring {
        std::string name;
    };
    // The brand name is a mutable value shared by the process, so it is kept here and put back on
    // the last line. EXPECT checks carry on after a failure, so the restoring line is still
    // reached.
    const std::string saved = DuziBrand::name;
    EXPECT_EQ(saved, "Vuda");
    DuziBrand::name = "Vorn";
    EXPECT_EQ(baseDuziName(std::vector<Ring>{}), "Vorn");
    EXPECT_EQ(baseDuziName(std::vector<Ring>{{" \n"}}), "Vorn");
    // The first ring's name is trimmed and used. A blank first name, as in the check above, gives
    // the brand name in its place.
    EXPECT_EQ(baseDuziName(std::vector<Ring>{{"  Main ring\n"}, {"Other"}}), "Main ring");
    DuziBrand::name = saved;
}

TEST(Roman, Numerals)
{
    // Numerals exist for 1 to 3999; zero, negative numbers and 4000 give nullopt.
    EXPECT_EQ(DuziRoman::numeral(0), std::nullopt);
    EXPECT_EQ(DuziRoman::numeral(-3), std::nullopt);
    EXPECT_EQ(DuziRoman::numeral(4000), std::nullopt);
    // The cases cover the subtractive pairs. 1994 is 1000 + 900 + 90 + 4, written M, CM, XC, IV.
    const std::pair<int, const char*> cases[] = {{1, "I"},    {4, "IV"},      {9, "IX"},       {14, "XIV"},
                                                 {40, "XL"},  {90, "XC"},     {400, "CD"},     {1994, "MCMXCIV"},
                                                 {2026, "MMXXVI"}, {3999, "MMMCMXCIX"}};
    for (const auto& [number, numeral] : cases) EXPECT_EQ(DuziRoman::numeral(number), numeral);
}

TEST(SymbolSearch, MarksFirstThenLibraryOnce)
{
    std::vector<std::string> asked;
    const DuziIconLibrarySearch library = [&](std::string_view query) {
        asked.emplace_back(query);
        return std::vector<std::string>{"lc.keyboard", "lc.key", "lc.keyboard", "vorn.zarariruz"};
    };
    EXPECT_EQ(searchSymbols("  KEYS ", library),
              (std::vector<std::string>{"vorn.zarariruz", "lc.keyboard", "lc.key"}));
    // The library is asked once, with the query already trimmed and lower-cased.
    EXPECT_EQ(asked, std::vector<std::string>{"keys"});

    const DuziIconLibrarySearch none = [](std::string_view) { return std::vector<std::string>{}; };
    EXPECT_EQ(searchSymbols("my vorn rings", none), std::vector<std::string>{"circle.grid.cross.fill"});
    EXPECT_EQ(searchSymbols("o", none), (std::vector<std::string>{"circle.grid.cross.fill", "adobe.mark",
                                                                  "vorn.zarariruz"}));
    // The word does not occur in the symbol's name, so marks are matched by more than their names.
    EXPECT_EQ(searchSymbols("creative", none), std::vector<std::string>{"adobe.mark"});
    // The recording library is passed here on purpose: the count below proves that it was not
    // called.
    EXPECT_TRUE(searchSymbols("   \n", library).empty());
    EXPECT_EQ(asked.size(), 1u); // a blank query asks nothing
}

} // namespace
} // namespace vorn
