// Release notes as both help sheets show them: a row a note line, titled by its bold lead, and read
// out by its title and words.

#include "SectionTestSupport.h"

#include "kit/qt/DuziSheetCard.h"
#include "updates/qt/DuziNoteRow.h"
#include "updates/qt/DuziNotesCard.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

// Each row as a screen reader reads it: name, then description.
std::vector<QString> rowsRead(const DuziSheetCard& card)
{
    std::vector<QString> read;
    for (const DuziNoteRow* row : card.findChildren<DuziNoteRow*>())
        read.push_back(row->accessibleName() + " | " + row->accessibleDescription());
    return read;
}

TEST(DuziNotesCard, EachNoteLineIsARowTitledByItsBoldLead)
{
    updates_test::ensureApplication();
    const std::unique_ptr<DuziSheetCard> card(notesCard({{"**Faster rings:** They open sooner.", true},
                                                         {"Smaller downloads", true},
                                                         {"**Only a title.**", false}}));
    // An untitled line is named by its words; a titled one describes itself by them.
    EXPECT_EQ(rowsRead(*card), (std::vector<QString>{"Faster rings | They open sooner.", "Smaller downloads | ", "Only a title | "}));
}

TEST(DuziNotesCard, ASentenceCardHasOneUntitledRow)
{
    updates_test::ensureApplication();
    const std::unique_ptr<DuziSheetCard> card(sentenceCard("No release notes were published for this version."));
    EXPECT_EQ(rowsRead(*card), std::vector<QString>{"No release notes were published for this version. | "});
}

} // namespace
} // namespace vorn
