/*
 * Checks how process records are parsed from /proc stat text, how the descendants of one pid are
 * picked from a listing, and that a live snapshot agrees with the system calls. The first two use
 * fixed data; the last reads the running system.
 */
#include "actions/DuziProcessTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

using namespace vorn;

TEST(DuziProcessTable, ParsesStatRecords)
{
    // tty_nr to itrealvalue, then the start time and more.
    const std::string tail = " 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 987654 1000 100 ";
    // An entry is pid, parent, group and start time. The tail begins at field 7, which puts 987654
    // in field 22. A short record, a pid that is no number or a missing parenthesis gives none.
    const std::pair<std::string, std::optional<DuziProcessEntry>> cases[] = {
        {"42 (sh) S 7 42 42" + tail, DuziProcessEntry{42, 7, 42, 987654}},
        // The name may hold spaces and ")"; fields are read after the last ")".
        {"43 (a) b (c)) R 1 40 40" + tail, DuziProcessEntry{43, 1, 40, 987654}},
        {"44 (x) S -1 44 44" + tail, DuziProcessEntry{44, -1, 44, 987654}},
        {"45 (x) S 1 45", std::nullopt},
        {"x (sh) S 1 1 1" + tail, std::nullopt},
        {"46 sh S 1 46 46" + tail, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DuziProcessTable::parseStat(text), expected) << text;
}

TEST(DuziProcessTable, ListsDescendantsOnceDepthFirst)
{
    const std::vector<DuziProcessEntry> table = {
        {10, 1, 10, 0}, {11, 10, 10, 0}, {12, 10, 12, 0}, {13, 11, 10, 0}, {14, 12, 14, 0}, {20, 1, 20, 0},
        // A cycle in a corrupt listing must not loop.
        {30, 31, 30, 0}, {31, 30, 30, 0},
    };
    std::vector<int> pids;
    for (const auto& e : DuziProcessTable::descendants(table, 10)) pids.push_back(e.pid);
    // Both children of 10 are listed first; then 12, found last, is followed to 14 before 11 is
    // followed to 13.
    EXPECT_EQ(pids, (std::vector<int>{11, 12, 14, 13}));
    EXPECT_TRUE(DuziProcessTable::descendants(table, 20).empty());
    // 31 names 30 as its parent and the other way round; the starting pid is left out, so just 31
    // remains.
    EXPECT_EQ(DuziProcessTable::descendants(table, 30).size(), 1u);
}

TEST(DuziProcessTable, SnapshotHoldsThisProcess)
{
    const auto table = DuziProcessTable::snapshot();
    const auto self = std::find_if(table.begin(), table.end(), [](const auto& e) { return e.pid == getpid(); });
    ASSERT_NE(self, table.end());
    EXPECT_EQ(self->ppid, getppid());
    EXPECT_EQ(self->pgid, getpgrp());
    EXPECT_GT(self->startTime, 0u);
    EXPECT_EQ(DuziProcessTable::entry(getpid()), *self);
    EXPECT_EQ(DuziProcessTable::entry(-1), std::nullopt);
}
