/*
 * Checks two pieces of pure text handling: choosing symbol names from a button's title, and
 * reading property list text into a tree of values. The title tests pass the lookup function in as
 * an argument, so their expected lists rest on the small table below together with the built-in
 * rules. The property list test reads one accepted document value by value, then feeds texts that
 * must give an empty result.
 */
#include "actions/DuziPropertyList.h"
#include "actions/DuziRunPlan.h"

#include <gtest/gtest.h>

#include <map>

using namespace vorn;

namespace {

// A small icon library: each query answers its own names, best first.
std::vector<std::string> library(std::string_view query)
{
    // std::less<> lets find() take the string_view as it is, without building a std::string for
    // each query.
    static const std::map<std::string, std::vector<std::string>, std::less<>> names{
        {"code", {"lc.code", "lc.code-xml", "lc.file-code"}},
        {"braces", {"lc.braces"}},
        {"folder", {"lc.folder", "lc.folder-open", "lc.folder-plus", "lc.folders", "lc.folder-tree", "lc.folder-x"}},
        {"open", {"lc.folder-open", "lc.book-open", "lc.mail-open", "lc.lock-open"}},
        {"terminal", {"lc.terminal", "lc.square-terminal"}},
        {"copy", {"lc.copy", "lc.clipboard-copy"}},
        {"clipboard", {"lc.clipboard", "lc.clipboard-copy"}},
        {"path", {"lc.route"}},
    };
    const auto it = names.find(query);
    return it == names.end() ? std::vector<std::string>{} : it->second;
}

TEST(RunPlan, TitleWordsAndSymbolCandidates)
{
    EXPECT_EQ(DuziRunPlan::titleWords("Open in VS-Code, now!"), (std::vector<std::string>{"open", "in", "vs", "code", "now"}));
    EXPECT_EQ(DuziRunPlan::titleWords("Caf\u00e9 \u00dcber"), (std::vector<std::string>{"caf\u00e9", "\u00fcber"}));

    // "vs code" matches rule 2 by its space, "open" rule 20; then the words longer than three letters.
    EXPECT_EQ(DuziRunPlan::symbolCandidates("Open in VS Code", library),
              (std::vector<std::string>{"lc.code", "lc.code-xml", "lc.file-code", "lc.braces", "lc.folder", "lc.folder-open",
                                        "lc.folder-plus", "lc.folders", "lc.folder-tree", "lc.book-open", "lc.mail-open",
                                        "lc.zap"}));
    // "terminal" has five letters or more, so it matches the start of a word; "git" must be a whole word.
    EXPECT_EQ(DuziRunPlan::symbolCandidates("Terminals", library).front(), "lc.terminal");
    // "gits" is long enough to be looked up by itself, but the library has nothing for it, so just
    // the closing lc.zap is left.
    EXPECT_EQ(DuziRunPlan::symbolCandidates("Gits", library), std::vector<std::string>{"lc.zap"});
    // lc.clipboard-copy is an answer to both "copy" and "clipboard"; it is listed once, at its
    // first place.
    EXPECT_EQ(DuziRunPlan::symbolCandidates("Copy path", library),
              (std::vector<std::string>{"lc.copy", "lc.clipboard-copy", "lc.clipboard", "lc.route", "lc.zap"}));
    EXPECT_EQ(DuziRunPlan::symbolCandidates("Go", library), std::vector<std::string>{"lc.zap"});
}

TEST(RunPlan, SuggestedSymbolSkipsUsedNames)
{
    EXPECT_EQ(DuziRunPlan::suggestedSymbol("Copy path", {}, library), "lc.copy");
    EXPECT_EQ(DuziRunPlan::suggestedSymbol("Copy path", {"lc.copy"}, library), "lc.clipboard-copy");
    // With every candidate in use, lc.zap is given again rather than an empty name.
    EXPECT_EQ(DuziRunPlan::suggestedSymbol("Go", {"lc.zap"}, library), "lc.zap");
    EXPECT_EQ(DuziRunPlan::presets().size(), 7u);
    EXPECT_EQ(DuziRunPlan::symbolRules().size(), 20u);
}

TEST(PropertyList, ReadsWhatQuickActionsHoldAndRefusesTheRest)
{
    const auto plist = DuziPropertyList::parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
        "<plist version=\"1.0\"><!-- note --><dict><key>a &amp; b</key><string>&lt;&#x41;&#66;&gt;</string>"
        "<key>n</key><integer>3</integer><key>t</key><true/><key>e</key><string/><key>l</key><array><string>x</string>"
        "<dict/></array></dict></plist>\n");
    // The lines below dereference plist, so the test must stop here if parsing failed.
    ASSERT_TRUE(plist && plist->isDictionary());
    // &#x41; is hexadecimal for A and &#66; decimal for B; the key is found by its decoded form,
    // not as "a &amp; b".
    EXPECT_EQ(plist->value("a & b")->text, "<AB>");
    EXPECT_EQ(plist->value("n")->type, DuziPropertyList::Type::other);
    EXPECT_TRUE(plist->value("e")->isString());
    EXPECT_EQ(plist->value("l")->items.size(), 2u);
    EXPECT_EQ(plist->value("missing"), nullptr);

    for (const char* broken : {"", "<plist><dict><key>a</key></dict></plist>", "<plist><string>x</plist>",
                               "<plist><string>&bogus;</string></plist>", "<plist><string>&#0;</string></plist>",
                               "<plist><data>x</data></plist> trailing", "bplist00\x01\x02", "<plist><unknown/></plist>"})
        EXPECT_FALSE(DuziPropertyList::parse(broken)) << broken;

    // Forty nested arrays are balanced and well formed, so their depth alone gets them refused.
    std::string deep = "<plist>";
    for (int i = 0; i < 40; ++i) deep += "<array>";
    for (int i = 0; i < 40; ++i) deep += "</array>";
    EXPECT_FALSE(DuziPropertyList::parse(deep + "</plist>"));
    // The tags around the x's make the document longer than largestText.
    EXPECT_FALSE(DuziPropertyList::parse("<plist><string>" + std::string(DuziPropertyList::largestText, 'x') + "</string></plist>"));
}

} // namespace
