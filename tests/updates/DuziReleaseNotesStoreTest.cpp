/*
 * Follows release notes from HTML or Markdown to sections, items and styled runs, and then through
 * the store that keeps them. HTML is first rewritten as Markdown-like text, so both formats end in
 * the same parsed structure. The store combines Markdown files from a folder with entries in one
 * defaults document, which is limited to eight. Large and malformed inputs are included because
 * the parsers must stay within time and stack bounds on them.
 */
#include "updates/DuziHtmlToText.h"
#include "updates/DuziParsedNotes.h"
#include "updates/DuziReleaseNotesStore.h"

#include "base/Json.h"
#include "platform/fake/MemoryDefaults.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace vorn {
namespace {

using Item = DuziParsedNotes::Item;
using Section = DuziParsedNotes::Section;

void write(const std::filesystem::path& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // store reads it. Binary mode keeps line endings exactly as given.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DuziHtmlToText, Replacements)
{
    struct Case {
        std::string html, text;
    };
    // Script and style elements go together with their content, while an unknown tag such as span
    // loses only the tag. Entities are decoded once: the escaped ampersand before lt; yields the
    // text &lt; and not a bare angle bracket.
    const Case cases[] = {
        {"<h2 class=x>New</h2><ul><li>One</li></ul>", "\n## New\n\n- One\n"},
        {"<p>A <b>bold</b> and <EM>soft</EM> <a href=\"https://x.org\">link</a></p>", "\nA **bold** and *soft* [link](https://x.org)\n\n"},
        {"<script>alert(1)</script><STYLE a>p{}</style>text", "text"},
        {"a<br/>b<br >c", "a\nb\nc"},
        {"&amp;lt; &lt;b&gt; &quot;q&quot; &#39;s&#39; a&nbsp;b", "&lt; <b> \"q\" 's' a b"},
        {"<span>plain</span>", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlToText(c.html), c.text) << c.html;
}

TEST(DuziParsedNotes, HtmlFixtureToSections)
{
    const std::string html = "<h1>Vorn 1.3.0 release notes</h1><h2>New</h2><ul><li>Rings <b>glow</b></li><li>Faster</li></ul>"
                             "<h2>Fixed</h2><p>The tray dot\nstays.</p><ol><li>Crash on wake</li></ol>";
    // The format name is matched regardless of case. The h1 names the version being parsed and
    // comes before any section, so it yields none, and the line break inside the paragraph becomes
    // a space.
    const DuziParsedNotes notes = DuziParsedNotes::parse(html, "HTML", "1.3.0");
    const DuziParsedNotes expected{{
        Section{"New", {Item{"Rings **glow**", true}, Item{"Faster", true}}},
        Section{"Fixed", {Item{"The tray dot stays.", false}, Item{"Crash on wake", true}}},
    }};
    EXPECT_EQ(notes, expected);
}

TEST(DuziParsedNotes, MarkdownRules)
{
    struct Case {
        std::string text;
        std::vector<Section> sections;
    };
    // A top heading that names the version is skipped while no titled section has begun, so x and
    // y share one untitled section; after a titled one it opens a section of its own. An unclosed
    // fence hides the rest of the text, and a heading without items leaves no section. A number
    // needs a space after its dot to make a list item, so 2.second is plain text and joins the
    // line below it.
    const Case cases[] = {
        {"# 1.3.0\n- a\n## **Bold** `x`\n* b", {Section{std::nullopt, {Item{"a", true}}}, Section{"Bold x", {Item{"b", true}}}}},
        {"intro\n```\n- hidden\n```\n- shown", {Section{std::nullopt, {Item{"intro", false}, Item{"shown", true}}}}},
        {"- a\n```\n- never closed", {Section{std::nullopt, {Item{"a", true}}}}},
        {"1. first\n2.second\n--\n---\n===", {Section{std::nullopt, {Item{"first", true}, Item{"2.second --", false}}}}},
        {"one\r\ntwo\rthree\n\nfour", {Section{std::nullopt, {Item{"one two three", false}, Item{"four", false}}}}},
        {"## Empty\n## Has\n+ x", {Section{"Has", {Item{"x", true}}}}},
        {"- x\n# Notes for 1.3.0\n- y", {Section{std::nullopt, {Item{"x", true}, Item{"y", true}}}}},
        {"## New\n- x\n# Notes for 1.3.0\n- y", {Section{"New", {Item{"x", true}}}, Section{"Notes for 1.3.0", {Item{"y", true}}}}},
        {"\u2022 dot\n٣. arabic three", {Section{std::nullopt, {Item{"dot", true}, Item{"arabic three", true}}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziParsedNotes::parse(c.text, "markdown", "1.3.0").sections, c.sections) << c.text;
}

TEST(DuziParsedNotes, LongInputStaysFast)
{
    std::string html;
    while (html.size() < (1 << 20)) html += "<li><b>item</b> with <a href=\"https://x\">a link</a></li>";
    html += std::string(100000, '<'); // unclosed tags must not blow the stack
    const DuziParsedNotes notes = DuziParsedNotes::parse(html, "html", "1");
    ASSERT_EQ(notes.sections.size(), 1u);
    // The repeated unit is 56 characters long, so one MiB holds roughly 18,700 items; the bound
    // only has to show that they were not cut off.
    EXPECT_GT(notes.sections[0].items.size(), 10000u);

    // Opening tags that never close, from a hostile feed.
    std::string hostile;
    while (hostile.size() < (1 << 20)) hostile += "<a href=\"x\"><b><i>";
    EXPECT_EQ(htmlToText(hostile), ""); // every tag goes, in bounded time
}

TEST(DuziMarkdownText, StyledRuns)
{
    const auto runs = markdownText("Use **bold**, *soft*, `code` and [docs](https://x.org).\n  kept");
    // The four styled pieces sit at the odd indexes, with five plain runs around them. The flags
    // after the text are bold, italic and code, followed by the link.
    ASSERT_EQ(runs.size(), 9u);
    EXPECT_EQ(runs[1], (DuziStyledRun{"bold", true, false, false, std::nullopt}));
    EXPECT_EQ(runs[3], (DuziStyledRun{"soft", false, true, false, std::nullopt}));
    EXPECT_EQ(runs[5], (DuziStyledRun{"code", false, false, true, std::nullopt}));
    EXPECT_EQ(runs[7], (DuziStyledRun{"docs", false, false, false, "https://x.org"}));
    // Line breaks and indentation survive here, whereas the section parser folds them into spaces.
    EXPECT_EQ(runs[8].text, ".\n  kept");
}

TEST(DuziMarkdownText, UnclosedMarkersCostTimeInProportionToTheText)
{
    // 256 KiB of each shape a hostile feed can send: every marker opens and none closes where it
    // would need to, so a parser that looks ahead to the end of the text for each one never finishes.
    struct Case {
        const char* name;
        std::string unit;
    };
    const Case cases[] = {{"empty links", "[]"}, {"labels without addresses", "[a]("},
                          {"stars", "**a*"}, {"underscores", "__a_"}, {"backticks", "x`"}};
    for (const auto& c : cases) {
        std::string text;
        while (text.size() < 256 * 1024) text += c.unit;
        // A steady clock cannot jump when the system time is adjusted, which would falsify the
        // measured span.
        const auto started = std::chrono::steady_clock::now();
        const auto runs = markdownText(text);
        const auto took = std::chrono::steady_clock::now() - started;
        // A generous bound: the text is read a few times over in milliseconds, where a look-ahead
        // per marker takes minutes.
        EXPECT_LT(took, std::chrono::seconds(5)) << c.name;
        std::string joined;
        for (const auto& run : runs) joined += run.text;
        // Markers may disappear from the output, but the parser must not add or repeat text.
        EXPECT_LE(joined.size(), text.size()) << c.name;
    }
    // Well-formed markers among thousands of unclosed ones are still found, and the rest is kept.
    std::string tail;
    for (int i = 0; i < 5000; ++i) tail += "[](";
    const auto runs = markdownText("[docs](https://x.org) **b** " + tail);
    // The link, the space, the bold letter and then everything else as one run: 5,000 unclosed
    // markers must not split into runs of their own.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (DuziStyledRun{"docs", false, false, false, "https://x.org"}));
    EXPECT_EQ(runs[2], (DuziStyledRun{"b", true, false, false, std::nullopt}));
    EXPECT_EQ(runs[3].text, " " + tail);
}

// Members are built in declaration order, so the folder and the defaults must stay above the store
// that is constructed from them. The running version is 1.2.0.
struct StoreFixture {
    test::TempFolder folder;
    MemoryDefaults defaults;
    DuziReleaseNotesStore store{defaults, folder.path(), "1.2.0"};
};

TEST(DuziReleaseNotesStore, BundleFilesComeFirstAndBlankOnesFallBack)
{
    StoreFixture f;
    write(f.folder.path() / "1.2.0.md", "- shipped");
    write(f.folder.path() / "1.1.0.md", " \n\t\n");
    ASSERT_TRUE(f.store.store("<p>stored</p>", "html", 1.5e9, "1.2.0"));
    ASSERT_TRUE(f.store.store("<p>old</p>", "html", std::nullopt, "1.1.0"));
    // The text comes from the shipped file, but the date still comes from the stored entry for the
    // same version.
    EXPECT_EQ(f.store.notes("1.2.0"), (DuziReleaseNotesStore::Notes{"- shipped", "markdown", 1.5e9}));
    // A file holding only white space counts as missing, so the stored HTML is returned with its
    // own format.
    EXPECT_EQ(f.store.notes("1.1.0"), (DuziReleaseNotesStore::Notes{"<p>old</p>", "html", std::nullopt}));
    EXPECT_FALSE(f.store.notes(""));
}

TEST(DuziReleaseNotesStore, NinthEntryEvictsTheLowestVersion)
{
    StoreFixture f;
    // Versions 1.2 to 1.9 fill the eight places.
    for (int minor = 2; minor <= 9; ++minor) ASSERT_TRUE(f.store.store("n", "html", std::nullopt, "1." + std::to_string(minor)));
    ASSERT_TRUE(f.store.store("n", "html", std::nullopt, "1.10"));
    // Versions are ranked by number, so 1.10 is the highest and 1.2 has to go. Ranked as text,
    // 1.10 would be the lowest and would evict itself.
    EXPECT_FALSE(f.store.storedNotes("1.2"));
    EXPECT_TRUE(f.store.storedNotes("1.10"));
    // Storing reports success even though the new entry is the one dropped.
    ASSERT_TRUE(f.store.store("n", "html", std::nullopt, "0.9")); // the oldest evicts itself
    EXPECT_FALSE(f.store.storedNotes("0.9"));
    EXPECT_EQ(f.defaults.document(DuziReleaseNotesStore::defaultsKey)->size(), 8u);
}

TEST(DuziReleaseNotesStore, UnreadableDocumentIsKeptAsideBeforeANewOne)
{
    StoreFixture f;
    // The text is a number where a string is expected, which makes the document unreadable for the
    // store although it is valid JSON.
    const Json odd = Json::parse(R"({"1.0": {"text": 5}})");
    ASSERT_TRUE(f.defaults.setDocument(DuziReleaseNotesStore::defaultsKey, odd));
    EXPECT_FALSE(f.store.storedNotes("1.0"));
    ASSERT_TRUE(f.store.store("n", "html", std::nullopt, "1.3.0"));
    // The old document moves to a separate key unchanged, so starting a new one does not lose it.
    EXPECT_EQ(f.defaults.document("Vorn.releaseNotes.unreadable"), odd);
    EXPECT_TRUE(f.store.storedNotes("1.3.0"));
}

TEST(DuziReleaseNotesStore, VersionsNewestFirstWithTheRunningOne)
{
    StoreFixture f;
    write(f.folder.path() / "1.9.md", "- a");
    write(f.folder.path() / "README.md", "- no");
    write(f.folder.path() / "1.11.md", "- c");
    ASSERT_TRUE(f.store.store("n", "html", std::nullopt, "1.10"));
    ASSERT_TRUE(f.store.store("n", "html", std::nullopt, "beta"));
    // Shipped and stored versions are merged, names that are not versions are left out, and the
    // running 1.2.0 is listed although it has no notes.
    EXPECT_EQ(f.store.versions(), (std::vector<std::string>{"1.11", "1.10", "1.9", "1.2.0"}));
}

TEST(DuziReleaseNotesStore, CombinedNotesAddSkippedShippedVersionsNewestFirst)
{
    StoreFixture f;
    write(f.folder.path() / "1.5.md", "five");
    write(f.folder.path() / "1.4.md", "four");
    write(f.folder.path() / "1.3.md", "three");
    ASSERT_TRUE(f.store.store("stored only", "html", std::nullopt, "1.45"));
    // The lower bound is excluded: from 1.3 to 1.5 gives the notes of 1.5, a blank line and those
    // of 1.4. Without a bound only the requested version is returned.
    EXPECT_EQ(f.store.combinedNotes("1.5", "1.3")->text, "five\n\nfour");
    EXPECT_EQ(f.store.combinedNotes("1.5", std::nullopt)->text, "five");
}

TEST(DuziReleaseNotesStore, DatesRoundTripInShortestForm)
{
    StoreFixture f;
    ASSERT_TRUE(f.store.store("n", "html", 1700000000.0, "1.3"));
    // The date is kept as text, not as a JSON number.
    EXPECT_EQ(f.defaults.document(DuziReleaseNotesStore::defaultsKey)->at("1.3").at("date"), "1700000000.0");
    ASSERT_TRUE(f.store.store("n", "html", 0.1, "1.4"));
    // The comparison is exact, so the written text must read back to the very same double,
    // although 0.1 has no exact binary form.
    EXPECT_EQ(f.store.storedNotes("1.4")->date, 0.1);
}

} // namespace
} // namespace vorn
