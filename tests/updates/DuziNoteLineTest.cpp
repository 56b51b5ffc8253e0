/*
 * Checks how one line of release notes splits into a bold title and a body. The body's runs are
 * joined before comparison, so their styling is not covered here.
 */
#include "updates/DuziNoteLine.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

std::string plain(const std::vector<DuziStyledRun>& runs)
{
    std::string text;
    for (const DuziStyledRun& run : runs) text += run.text;
    return text;
}

// A title loses its closing punctuation. In the row with only punctuation between the markers
// nothing would remain, so the title is absent and the body keeps the whole text.
TEST(DuziNoteLine, SplitsIntoTitleAndBody)
{
    struct Case {
        std::string line;
        std::optional<std::string> title;
        std::string body;
    };
    const std::vector<Case> cases{
        {"**Faster rings:** Rings open sooner.", "Faster rings", "Rings open sooner."},
        {"**Tidier.**", "Tidier", ""},
        {"**Fixed.** \n  A crash at quit. ", "Fixed", "A crash at quit."},
        {"****", std::nullopt, "****"},
        {"**.:** rest", std::nullopt, ".: rest"}, // the whole line, read as Markdown
        {"**Never closed", std::nullopt, "**Never closed"},
        {"Plain *words*", std::nullopt, "Plain words"},
    };
    for (const Case& c : cases) {
        const DuziNoteLine line = notesAttributedText(c.line);
        EXPECT_EQ(line.title, c.title) << c.line;
        EXPECT_EQ(plain(line.body), c.body) << c.line;
    }
}

} // namespace
} // namespace vorn
