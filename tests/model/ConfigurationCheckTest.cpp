// The check of a configuration against the model's limits: the first problem's code and sentence,
// the limits themselves, and the fan-loop test that only imports run.

#include "RingFixtures.h"
#include "model/DuziButtonPicture.h"
#include "model/DuziConfigurationCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace vorn {
namespace {

using testing::plainRing;
using testing::RingFixture;

// A PNG header declaring the pixel size (the check reads no further).
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height)
{
    // The eight signature bytes of a PNG, then the length 13 and the type of its first chunk,
    // IHDR, whose data begins with width and height.
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first: 4097 is 0x1001 and becomes 00 00 10 01.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    // 8 signature + 4 length + 4 type + 13 data + 4 checksum bytes make 33. What follows the two
    // sizes stays zero, so this is enough for reading a size but is not a picture that could be
    // decoded.
    bytes.resize(33, 0);
    return bytes;
}

// One row of the table. `change` spoils or adjusts a valid configuration, and `ownLimit` switches
// on the limit for rings with a trigger of their own. An empty code and sentence mean that no
// problem is expected.
struct Case {
    std::string name;
    std::function<void(DuziConfiguration&)> change;
    bool ownLimit;
    std::optional<std::string> code;
    std::optional<std::string> sentence;
};

TEST(ConfigurationCheck, FirstProblemWithItsCodeAndSentence)
{
    // Captures by value because the returned function runs after this call has ended; references
    // to `count` and `trigger` would dangle by then. The same holds for `bytes` in the helper
    // below.
    auto setRings = [](std::size_t count, bool trigger) {
        return [=](DuziConfiguration& c) {
            c.groups.clear();
            for (std::size_t i = 0; i < count; ++i) c.groups.push_back(plainRing("R", trigger, 2));
        };
    };
    auto picture = [](std::vector<std::uint8_t> bytes) {
        return [=](DuziConfiguration& c) { c.groups[0].layers[0].slots[0].icon = DuziIcon::image(bytes); };
    };
    // Limits are tested on both sides where possible: 1024 and 1025 rings, widths 4096 and 4097,
    // scales 0.8 and 0.79. NaN compares false with any bound, so the check has to demand a value
    // inside the range; asking whether it lies below 0 or above 1 would let NaN pass. Minus zero
    // equals 0 and is accepted.
    const std::vector<Case> cases{
        {"fine", [](DuziConfiguration&) {}, true, std::nullopt, std::nullopt},
        {"no rings beats everything",
         [](DuziConfiguration& c) {
             c.groups.clear();
             // This scale is out of range too, yet the missing rings are reported, which fixes the
             // order of the two checks.
             c.scale = 9;
         },
         true, "no-rings", "That profile has no rings in it."},
        {"nine of their own", setRings(9, true), true, "too-many-rings",
         "That profile has 9 rings of its own; the most Vorn allows is 8."},
        {"nine of their own, test off", setRings(9, true), false, std::nullopt, std::nullopt},
        {"1024 rings", setRings(1024, true), false, std::nullopt, std::nullopt},
        {"1025 rings", setRings(1025, true), false, "too-many-entries",
         "That profile has more group fans than Vorn can hold."},
        {"shared identity", [](DuziConfiguration& c) { c.groups.push_back(c.groups[0]); }, false, "duplicate-ring-id",
         "That profile has two rings with the same identity."},
        {"four layers",
         [](DuziConfiguration& c) { c.groups[0].layers.assign(4, DuziLayer::empty(2)); }, false,
         "layer-count-out-of-range", "The ring \u201CMain\u201D has 4 layers; Vorn allows 1 to 3."},
        {"solaris with two layers",
         [](DuziConfiguration& c) {
             c.appearance.theme = DuziThemeKind::solaris;
             // Two layers pass the general limit of 1 to 3 and fail only the narrower limit of the
             // Solaris design.
             c.groups[0].layers.assign(2, DuziLayer::empty(2));
         },
         false, "layers-exceed-design", "The ring \u201CMain\u201D has 2 layers; Solaris allows 1 to 1."},
        {"chrome look of its own under solaris",
         [](DuziConfiguration& c) {
             c.appearance.theme = DuziThemeKind::solaris;
             // The ring's own look decides its layer limit, not the theme of the configuration, so
             // the three layers below are allowed.
             c.groups[0].appearanceOverride = DuziAppearance::standard(DuziThemeKind::chrome);
             c.groups[0].layers.assign(3, DuziLayer::empty(2));
         },
         false, std::nullopt, std::nullopt},
        {"thirteen slots", [](DuziConfiguration& c) { c.groups[0].layers.push_back(DuziLayer::empty(13)); }, false,
         "slot-count-out-of-range", "Layer 2 of \u201CMain\u201D has 13 slots; Vorn allows 2 to 12."},
        {"empty picture", picture({}), false, "custom-icon-invalid", "A button's picture is empty."},
        {"picture 4097 wide", picture(pngHeader(4097, 10)), false, "custom-icon-invalid",
         "A button's picture is larger than Vorn keeps."},
        {"picture 4096 wide", picture(pngHeader(4096, 10)), false, std::nullopt, std::nullopt},
        {"fan without target",
         [](DuziConfiguration& c) { c.groups[0].layers[0].slots[0].kind = DuziActionKind::group; }, false,
         "fan-target-missing", "A slot in \u201CMain\u201D opens a ring that is not in the profile."},
        {"fan to a missing ring",
         [](DuziConfiguration& c) { c.groups[0].layers[0].slots[0] = testing::groupSlotOpening(Uuid::random()); },
         false, "fan-target-missing", "A slot in \u201CMain\u201D opens a ring that is not in the profile."},
        {"scale 0.8", [](DuziConfiguration& c) { c.scale = 0.8; }, false, std::nullopt, std::nullopt},
        {"scale 2.2", [](DuziConfiguration& c) { c.scale = 2.2; }, false, std::nullopt, std::nullopt},
        {"scale 0.79", [](DuziConfiguration& c) { c.scale = 0.79; }, false, "size-out-of-range",
         "The ring size in that profile is outside 0.8 to 2.2."},
        {"scale infinite", [](DuziConfiguration& c) { c.scale = std::numeric_limits<double>::infinity(); }, false,
         "size-out-of-range", "The ring size in that profile is outside 0.8 to 2.2."},
        {"volume -0", [](DuziConfiguration& c) { c.soundVolume = -0.0; }, false, std::nullopt, std::nullopt},
        {"volume 1", [](DuziConfiguration& c) { c.soundVolume = 1.0; }, false, std::nullopt, std::nullopt},
        {"volume NaN", [](DuziConfiguration& c) { c.soundVolume = std::nan(""); }, false, "volume-out-of-range",
         "The sound volume in that profile is outside 0 to 1."},
        {"volume 1.01", [](DuziConfiguration& c) { c.soundVolume = 1.01; }, false, "volume-out-of-range",
         "The sound volume in that profile is outside 0 to 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so one row's change cannot reach the next. The single ring
        // "Main" is valid as it stands, as the "fine" row shows.
        DuziConfiguration configuration;
        configuration.groups.push_back(plainRing("Main", true, 4));
        c.change(configuration);
        EXPECT_EQ(validationIssue(configuration, c.ownLimit), c.code);
        // Code and sentence come from separate calls on the same input and must describe the same
        // problem.
        EXPECT_EQ(validationMessage(configuration, c.ownLimit), c.sentence);
    }
}

// A ring that reaches itself through group slots passes the ordinary check and is refused on
// import only.
TEST(ConfigurationCheck, FanLoopsFailOnlyTheImportCheck)
{
    RingFixture self({"A+"});
    self.link("A", "A");
    EXPECT_FALSE(validationMessage(self.configuration, true));
    EXPECT_EQ(importValidationMessage(self.configuration, true),
              "The ring \u201CA\u201D in that profile opens itself through its group fans, which Vorn does not allow.");

    RingFixture pair({"A+", "B", "C"});
    // A opens B, B opens C and C opens B again. A leads into the loop but is not part of it.
    pair.link("A", "B").link("B", "C").link("C", "B");
    EXPECT_FALSE(validationMessage(pair.configuration, true));
    const auto message = importValidationMessage(pair.configuration, true);
    ASSERT_TRUE(message);
    // Either member of the loop may be named, so the test does not depend on where the search
    // starts; naming A would be wrong.
    EXPECT_TRUE(message->find("\u201CB\u201D") != std::string::npos || message->find("\u201CC\u201D") != std::string::npos);
}

TEST(ButtonPicture, SizesAreReadFromTheHeaderOfEachFormat)
{
    EXPECT_EQ(imagePixelSize(pngHeader(640, 480)), (DuziPixelSize{640, 480}));
    // After the start marker comes an FF E0 segment of length 4, which the reader must skip by
    // that length to reach the frame header FF C0. There, height precedes width: 0x012C is 300 and
    // 0x00C8 is 200, so the result is 200 by 300.
    const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0x01, 0x2C, 0x00, 0xC8};
    EXPECT_EQ(imagePixelSize(jpeg), (DuziPixelSize{200, 300}));
    // GIF stores the low byte first and width before height: 10 00 is 16 and 20 00 is 32.
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 0x10, 0x00, 0x20, 0x00};
    EXPECT_EQ(imagePixelSize(gif), (DuziPixelSize{16, 32}));
    EXPECT_FALSE(imagePixelSize(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    // A JPEG that ends right after its start marker has no frame header, so there is no size to
    // report.
    EXPECT_FALSE(imagePixelSize(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));

    EXPECT_EQ(validateButtonPicture(std::vector<std::uint8_t>{9, 9, 9}), "A button's picture is not a picture Vorn can read.");
    // The header is well formed, but a width of 0 counts as unreadable, not as a size within the
    // limits.
    EXPECT_EQ(validateButtonPicture(pngHeader(0, 5)), "A button's picture is not a picture Vorn can read.");
    std::vector<std::uint8_t> exact = pngHeader(8, 8);
    // Zero padding brings the data exactly to the byte limit, which is still allowed; one more
    // byte is refused. At 8 by 8 pixels, the pixel limit cannot be the cause.
    exact.resize(kButtonPictureBytes, 0);
    EXPECT_FALSE(validateButtonPicture(exact));
    exact.push_back(0);
    EXPECT_EQ(validateButtonPicture(exact), "A button's picture is larger than Vorn keeps (600 KB).");
}

} // namespace
} // namespace vorn
