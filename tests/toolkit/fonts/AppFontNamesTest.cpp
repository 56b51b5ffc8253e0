/*
 * Checks how a design, size and weight become the name of a font face, and how that name leads to
 * a carried font file. A table fixes single names, mostly at the sizes where family or suffix
 * changes; a sweep then confirms that the generated sans names can be resolved. Size-tuned names
 * differ only in their suffix and share the file of their base face.
 */
#include "toolkit/fonts/AppFontNames.h"
#include "toolkit/fonts/AppFontResources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// An empty face means that the design has no carried font.
struct NameCase {
    FontDesign design;
    double size;
    FontWeight weight;
    std::optional<std::string> face;
};

TEST(AppFontNamesTest, FaceNamesFollowTheFamilySwitchAndTheRoundedSizeIndex)
{
    // So 12.9 is still Inter while 13 is InterDisplay, and 10.2 and 10.25 get different suffixes
    // because they round to different steps. Weights without a face of their own take another:
    // thin becomes Regular, black becomes ExtraBold. A size that is not a number still yields a
    // usable name.
    const NameCase cases[] = {
        // The family switches at the exact size, the suffix uses the rounded index.
        {FontDesign::standard, 12.9, FontWeight::regular, "Inter-Regular"},
        {FontDesign::standard, 13, FontWeight::regular, "InterDisplay-Regular"},
        {FontDesign::standard, 10.25, FontWeight::regular, "Inter-m1-Regular"},
        {FontDesign::standard, 10.2, FontWeight::regular, "Inter-m3-Regular"},
        {FontDesign::standard, 59.7, FontWeight::regular, "InterDisplay-m1-Regular"},
        {FontDesign::standard, 59.75, FontWeight::regular, "InterDisplay-Regular"},
        {FontDesign::standard, 60.25, FontWeight::regular, "InterDisplay-Regular"},
        {FontDesign::standard, 7.75, FontWeight::regular, "Inter-Regular"},
        {FontDesign::standard, 9.5, FontWeight::bold, "Inter-m2-Bold"},
        {FontDesign::standard, 12, FontWeight::semibold, "Inter-SemiBold"},
        {FontDesign::standard, 15, FontWeight::bold, "InterDisplay-m3-Bold"},
        {FontDesign::standard, 36, FontWeight::heavy, "InterDisplay-ExtraBold"},
        {FontDesign::standard, 54.5, FontWeight::black, "InterDisplay-m4-ExtraBold"},
        {FontDesign::standard, 14, FontWeight::thin, "InterDisplay-Regular"},
        {FontDesign::standard, 14, FontWeight::medium, "InterDisplay-Medium"},
        {FontDesign::rounded, 11, FontWeight::medium, "Inter-m1-Medium"},
        {FontDesign::serif, 40, FontWeight::light, "Yrsa-Regular"},
        {FontDesign::serif, 10, FontWeight::semibold, "Yrsa-Medium"},
        {FontDesign::monospaced, 13, FontWeight::regular, std::nullopt},
        {FontDesign::standard, std::nan(""), FontWeight::regular, "InterDisplay-Regular"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(faceNameFor(c.design, c.size, c.weight), c.face) << c.size;
}

TEST(AppFontNamesTest, EveryNameTheRuleGivesHasAFileOfItsBaseFace)
{
    // Quarter steps are exact in binary, so the sweep meets the rounding borders without drift and
    // includes 62.
    for (double size = 7; size <= 62; size += 0.25)
        for (FontWeight weight : {FontWeight::ultraLight, FontWeight::regular, FontWeight::medium,
                                  FontWeight::semibold, FontWeight::bold, FontWeight::heavy, FontWeight::black}) {
            const std::string name = sansFaceName(weight, size);
            const auto file = appFontFile(name);
            // Asserted rather than expected because the next line dereferences the result.
            ASSERT_TRUE(file) << name;
            EXPECT_EQ(file->resource, appFontFile(baseFaceName(name))->resource) << name;
        }
    EXPECT_EQ(baseFaceName("InterDisplay-m4-ExtraBold"), "InterDisplay-ExtraBold");
    EXPECT_EQ(baseFaceName("Yrsa-Medium"), "Yrsa-Medium");
    EXPECT_FALSE(appFontFile("Menlo-Regular"));
    EXPECT_EQ(appFontFile("Inter-m1-SemiBold")->weight, 600);
}

} // namespace
} // namespace vorn
