#include "duzi/view/DuziRenameField.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(DuziRenameField, CommitsATrimmedChangedNameOnce)
{
    DuziRenameField field;
    field.begin("Main");
    EXPECT_EQ(field.draft(), "Main");
    field.focusChanged(true);
    field.edit("  Work  ");
    EXPECT_EQ(field.finish(true), "Work");
    EXPECT_FALSE(field.editing());
    EXPECT_FALSE(field.focusChanged(false)) << "the focus loss after Return commits nothing more";
}

TEST(DuziRenameField, UnchangedBlankOrCancelledDraftsCommitNothing)
{
    const struct {
        const char* draft;
        bool commit;
    } cases[] = {{"Main", true}, {"   ", true}, {"\t\n", true}, {"Other", false}, {"  Main ", true}};
    for (const auto& c : cases) {
        DuziRenameField field;
        field.begin("Main");
        field.edit(c.draft);
        EXPECT_FALSE(field.finish(c.commit)) << c.draft;
        EXPECT_FALSE(field.editing());
    }
}

TEST(DuziRenameField, CutsTheDraftAtTwentyEightCharacters)
{
    DuziRenameField field;
    field.begin("Main");
    EXPECT_EQ(field.edit(std::string(29, 'x')), std::string(28, 'x'));
    const std::string flags = "\U0001F1EB\U0001F1F7"; // one character of eight bytes
    std::string many;
    for (int i = 0; i < 30; ++i) many += flags;
    std::string expected;
    for (int i = 0; i < 28; ++i) expected += flags;
    EXPECT_EQ(field.edit(many), expected);
}

TEST(DuziRenameField, FocusLostCommitsOnlyAfterFocusWasGained)
{
    DuziRenameField field;
    field.begin("Main");
    field.edit("Tools");
    EXPECT_FALSE(field.focusChanged(false)) << "never had focus";
    EXPECT_TRUE(field.editing());
    field.focusChanged(true);
    EXPECT_EQ(field.focusChanged(false), "Tools");
    EXPECT_FALSE(field.editing());
    EXPECT_FALSE(field.finish(true));
}
