#include "base/FakeScheduler.h"
#include "base/HexColour.h"
#include "settings/colour/ColourCodeModel.h"

#include <gtest/gtest.h>

#include <random>

namespace vorn {
namespace {

struct CodeField {
    FakeScheduler scheduler;
    Rgba colour = colourFromHex("#336699");
    int writes = 0;
    std::vector<std::string> clipboard;
    ColourCodeModel model{{[this] { return colour; },
                           [this](Rgba c) {
                               colour = c;
                               ++writes;
                           }},
                          [this](double seconds, std::function<void()> work) { scheduler.postAfter(seconds, std::move(work)); },
                          [this](const std::string& text) { clipboard.push_back(text); }};

    CodeField() { model.shown(); }
    void type(const std::string& text)
    {
        for (std::size_t i = 1; i <= text.size(); ++i) model.textChanged(text.substr(0, i));
    }
};

TEST(ColourCode, ParseTable)
{
    struct Case {
        const char* text;
        const char* code; // nullptr: none
    };
    const Case cases[] = {
        {"#1a2b3c", "#1A2B3C"},
        {"1a2b3c", "#1A2B3C"},
        {"  #ABC\n", "#AABBCC"},
        {"f0a", "#FF00AA"},
        {"The sky was #12abef today", "#12ABEF"},
        {"see #12345678 here", "#123456"},
        {"#12", nullptr},
        {"banana", nullptr},
        {"", nullptr},
        {"#GGGGGG", nullptr},
        {"a #zzzzzz then #00ff00 and #ff0000", "#00FF00"}, // the first code in the text
    };
    for (const Case& c : cases) {
        const std::optional<Rgba> parsed = ColourCodeModel::parseCode(c.text);
        if (!c.code) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(hexColour(*parsed), c.code) << c.text;
    }
}

TEST(ColourCode, TypingCharacterByCharacterMovesTheColourOnlyOnCompleteCodes)
{
    CodeField field;
    EXPECT_EQ(field.model.text(), "#336699");
    std::vector<std::string> seen;
    field.model.onChange = [&] { seen.push_back(hexColour(field.colour)); };
    field.type("#1a2b3c");
    // "#1a2" is a three-digit code; "#1a2b" and "#1a2b3" are incomplete; "#1a2b3c" is the colour.
    EXPECT_EQ(seen, (std::vector<std::string>{"#336699", "#336699", "#336699", "#11AA22", "#11AA22", "#11AA22", "#1A2B3C"}));
    EXPECT_EQ(field.writes, 2);
    field.model.colourChanged(); // a redraw keeps the typed text, which already names the colour
    EXPECT_EQ(field.model.text(), "#1a2b3c");
    field.model.commit();
    EXPECT_EQ(field.model.text(), "#1A2B3C");
    EXPECT_EQ(field.writes, 2);
}

TEST(ColourCode, CommitWrongEmptyAndShortCodes)
{
    CodeField field;
    field.model.textChanged("f0a");
    field.model.commit();
    EXPECT_EQ(hexColour(field.colour), "#FF00AA");
    EXPECT_EQ(field.model.text(), "#FF00AA");

    field.model.textChanged("banana");
    field.model.commit();
    EXPECT_TRUE(field.model.wrong());
    EXPECT_EQ(field.model.text(), "banana");
    EXPECT_EQ(hexColour(field.colour), "#FF00AA");
    field.model.colourChanged(); // a redraw does not wipe what the user typed
    EXPECT_EQ(field.model.text(), "banana");
    field.model.textChanged("banana!");
    EXPECT_FALSE(field.model.wrong());

    field.model.textChanged("");
    field.model.commit();
    EXPECT_FALSE(field.model.wrong());
    EXPECT_EQ(field.model.text(), "#FF00AA");

    field.model.textChanged("Paste: colour #00ff00, thanks");
    EXPECT_EQ(hexColour(field.colour), "#00FF00");
}

TEST(ColourCode, FollowsTheColourUnlessTheTextAlreadyNamesIt)
{
    CodeField field;
    field.colour = colourFromHex("#AABBCC");
    field.model.colourChanged();
    field.model.textChanged("abc");
    field.model.colourChanged();
    EXPECT_EQ(field.model.text(), "abc");
    field.colour = colourFromHex("#102030"); // a drag on the wheel
    field.model.colourChanged();
    EXPECT_EQ(field.model.text(), "#102030");
}

TEST(ColourCode, CopyShowsTheCheckFor1Point3SecondsFromTheFirstPress)
{
    CodeField field;
    field.model.copyCode();
    EXPECT_TRUE(field.model.copied());
    field.scheduler.advance(1.0);
    field.model.copyCode();
    field.scheduler.advance(0.31);
    EXPECT_FALSE(field.model.copied());
    EXPECT_EQ(field.clipboard, (std::vector<std::string>{"#336699", "#336699"}));
}

TEST(ColourCode, ParserNeverThrowsAndAnswersNormalisedCodes)
{
    std::mt19937 random(41);
    const std::string alphabet = "#0123456789abcdefABCDEFxyz \n\t,.";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) {
            const unsigned pick = random() % (alphabet.size() + 4);
            text.push_back(pick < alphabet.size() ? alphabet[pick] : static_cast<char>(random() % 256));
        }
        std::optional<Rgba> parsed;
        ASSERT_NO_THROW(parsed = ColourCodeModel::parseCode(text));
        if (!parsed) continue;
        const std::string code = hexColour(*parsed);
        ASSERT_EQ(code.size(), 7u);
        ASSERT_EQ(parseHexColour(code), parsed) << text;
    }
    EXPECT_FALSE(ColourCodeModel::parseCode(std::string(ColourCodeModel::kMaximumText + 1, '#')));
}

} // namespace
} // namespace vorn
