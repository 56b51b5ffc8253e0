// A capture equal to the last one is handed out as the last one, so the glass pictures made from it stay
// kept; any difference in what it shows hands out the new one.
#include "duzi/view/DuziRepeatedBackdrop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

std::shared_ptr<const PixelBuffer> repeatedPicture(int width, int height, std::uint8_t level)
{
    auto pixels = std::make_shared<PixelBuffer>();
    pixels->width = width;
    pixels->height = height;
    pixels->bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, level);
    return pixels;
}

// A prepared backdrop as a capture makes it: new pictures and a new identity every time.
std::shared_ptr<DuziMaterialBackdrop> repeatedCapture(std::uint8_t level = 90, std::uint64_t id = 1)
{
    auto backdrop = std::make_shared<DuziMaterialBackdrop>();
    backdrop->soft = repeatedPicture(30, 20, level);
    backdrop->heavy = repeatedPicture(30, 20, static_cast<std::uint8_t>(level / 2));
    backdrop->contentId = id;
    backdrop->size = {120, 80};
    return backdrop;
}

} // namespace

TEST(DuziRepeatedBackdrop, TheSamePicturesGiveTheLastCaptureAndAnyDifferenceTheNewOne)
{
    const struct {
        const char* name;
        std::function<void(DuziMaterialBackdrop&)> change;
        bool kept;
    } cases[] = {
        {"the same pictures under a new identity", [](DuziMaterialBackdrop&) {}, true},
        {"one pixel of the soft picture", [](DuziMaterialBackdrop& b) {
             auto soft = std::make_shared<PixelBuffer>(*b.soft);
             soft->bytes[4 * 31 + 2] ^= 1;
             b.soft = soft;
         }, false},
        {"the heavy picture at another size", [](DuziMaterialBackdrop& b) { b.heavy = repeatedPicture(20, 30, 45); }, false},
        {"a clear picture where there was none", [](DuziMaterialBackdrop& b) { b.clear = repeatedPicture(30, 20, 90); }, false},
        {"another frame size", [](DuziMaterialBackdrop& b) { b.size = {120, 81}; }, false},
        {"a flat colour", [](DuziMaterialBackdrop& b) { b.flat = Rgba{0.2, 0.3, 0.4, 1}; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DuziRepeatedBackdrop repeated;
        const auto first = repeatedCapture(90, 1);
        EXPECT_EQ(repeated.keep(first), first);
        auto fresh = repeatedCapture(90, 2);
        c.change(*fresh);
        const auto handed = repeated.keep(fresh);
        const std::shared_ptr<const DuziMaterialBackdrop> expected = c.kept ? first : fresh;
        EXPECT_EQ(handed, expected);
        // What is handed out is what the next capture is compared with.
        auto again = repeatedCapture(90, 3);
        c.change(*again);
        EXPECT_EQ(repeated.keep(again), handed);
    }
}

TEST(DuziRepeatedBackdrop, AFailedCaptureIsHandedOnAndTheLastOneStaysKept)
{
    DuziRepeatedBackdrop repeated;
    EXPECT_EQ(repeated.keep(nullptr), nullptr);
    const auto first = repeatedCapture();
    repeated.keep(first);
    EXPECT_EQ(repeated.keep(nullptr), nullptr);
    EXPECT_EQ(repeated.keep(repeatedCapture()), first);
}
