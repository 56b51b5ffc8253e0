/*
 * Pins the fixed limits of the model and checks how names are shortened to them, counting
 * characters as a reader sees them instead of bytes.
 */
#include "model/DuziLimits.h"
#include "model/DuziNameLimit.h"

#include "base/Graphemes.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziLimits, ConstantsAndLayersPerDesign)
{
    EXPECT_EQ(DuziLimits::minimumSlots, 2u);
    EXPECT_EQ(DuziLimits::maximumSlots, 12u);
    EXPECT_EQ(DuziLimits::maximumLayers, 3u);
    EXPECT_EQ(DuziLimits::maximumGroups, 8u);
    EXPECT_EQ(DuziLimits::maximumEntries, 1024u);
    // Every design is walked, so a newly added one is held to three layers unless this line is
    // changed too.
    for (DuziThemeKind design : duziAllCases<DuziThemeKind>())
        EXPECT_EQ(DuziLimits::maximumLayersFor(design), design == DuziThemeKind::solaris ? 1u : 3u)
            << duziCaseName(design);
}

TEST(DuziNameLimit, ClampsByCharactersNotBytes)
{
    EXPECT_EQ(DuziNameLimit::maximum, 28u);
    EXPECT_EQ(DuziNameLimit::captionMaximum, 40u);
    EXPECT_EQ(DuziNameLimit::previewCaptionMaximum, 24u);

    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    EXPECT_EQ(DuziNameLimit::clamped(thirty), thirty.substr(0, 28));
    EXPECT_EQ(DuziNameLimit::clamped(thirty.substr(0, 28)), thirty.substr(0, 28));
    EXPECT_EQ(DuziNameLimit::clamped(""), "");

    // "e" with a combining acute accent is one character of three bytes; a family emoji is one of many.
    std::string accented;
    for (int i = 0; i < 30; ++i) accented += "e\xCC\x81";
    EXPECT_EQ(graphemeCount(DuziNameLimit::clamped(accented)), 28u);
    // 30 characters of 3 bytes are 90 bytes; the cut at 28 keeps 84 and splits no accent from its
    // letter.
    EXPECT_EQ(DuziNameLimit::clamped(accented), accented.substr(0, 28 * 3));
    std::string families;
    for (int i = 0; i < 28; ++i) families += "👩‍👩‍👧";
    EXPECT_EQ(DuziNameLimit::clamped(families), families);
}

TEST(DuziNameLimit, ShownCutsWithAnEllipsis)
{
    EXPECT_EQ(DuziNameLimit::shown("Short", 24), "Short");
    // The ellipsis takes one of the six places; the five left hold "Open ", whose blank is
    // dropped.
    EXPECT_EQ(DuziNameLimit::shown("Open the door", 6), "Open…");      // blanks before the ellipsis go
    EXPECT_EQ(DuziNameLimit::shown("Opening", 1), "O…");               // at least one character stays
    // The limit includes the ellipsis: 39 letters and the mark make 40.
    EXPECT_EQ(graphemeCount(DuziNameLimit::shown(std::string(100, 'x'), 40)), 40u);
}

} // namespace
} // namespace vorn
