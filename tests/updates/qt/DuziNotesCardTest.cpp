// Release notes as both help sheets show them: a row a note line, titled by its bold lead.

#include "SectionTestSupport.h"

#include "kit/qt/DuziSheetCard.h"
#include "updates/qt/DuziNoteRow.h"
#include "updates/qt/DuziNotesCard.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

std::vector<QString> rowTitles(const DuziSheetCard& card)
{
    std::vector<QString> titles;
    for (const DuziNoteRow* row : card.findChildren<DuziNoteRow*>()) titles.push_back(row->accessibleName());
    return titles;
}

TEST(DuziNotesCard, EachNoteLineIsARowTitledByItsBoldLead)
{
    updates_test::ensureApplication();
    const std::unique_ptr<DuziSheetCard> card(notesCard({{"**Faster rings:** They open sooner.", true},
                                                         {"Smaller downloads", true},
                                                         {"**Only a title.**", false}}));
    EXPECT_EQ(rowTitles(*card), (std::vector<QString>{"Faster rings", "", "Only a title"}));
}

TEST(DuziNotesCard, ASentenceCardHasOneUntitledRow)
{
    updates_test::ensureApplication();
    const std::unique_ptr<DuziSheetCard> card(sentenceCard("No release notes were published for this version."));
    EXPECT_EQ(rowTitles(*card), std::vector<QString>{""});
}

} // namespace
} // namespace vorn
