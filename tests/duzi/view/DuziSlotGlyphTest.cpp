/*
 * Checks how a slot's glyph is chosen, coloured, sized and drawn, from the source of its image to
 * its text, tints, shadows and lift. Most cases start from glyphOf, which gives a plain glyph, and
 * then change the few fields under test. Tests that need images use an IconWorld, whose folder,
 * tracer, picture source and caches stand behind the choice. Several tests change one glyph step
 * by step, so their later expectations rest on the fields set earlier and the order of the lines
 * matters.
 */
#include "IconFakes.h"

#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziSlotGlyph.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr Rgba lightSeatInk{0.1, 0.1, 0.1, 1}; // a dark ink: the seat is light
constexpr Rgba darkSeatInk{0.95, 0.95, 0.95, 1};

// Turns app icons on and keeps original icon colours, so a case that expects something else has to
// switch it itself. The ink defaults to the light one, which means a dark seat.
DuziSlotGlyph glyphOf(DuziActionKind kind, DuziIcon icon, Rgba ink = darkSeatInk)
{
    DuziSlotGlyph glyph;
    glyph.action = DuziAction::empty();
    glyph.action.kind = kind;
    glyph.action.icon = std::move(icon);
    glyph.ink = ink;
    glyph.config.appearance = DuziAppearance::standard();
    glyph.config.iconColour = DuziIconColour::original;
    glyph.config.usesAppIcons = true;
    return glyph;
}

// Builds a transparent image with an opaque block of mark × mark pixels in its first corner. Only
// the alpha byte, the fourth of each pixel, is set, since visibility is what the callers measure.
// A mark of 0 leaves the whole image transparent.
PixelBuffer square(int side, int mark)
{
    PixelBuffer image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 0)};
    for (int y = 0; y < mark; ++y)
        for (int x = 0; x < mark; ++x) image.bytes[4 * (static_cast<std::size_t>(y) * side + x) + 3] = 255;
    return image;
}

} // namespace

TEST(DuziSlotGlyph, ChoosesTheFirstSourceThatGivesAnImage)
{
    IconWorld world;
    const std::string app = world.folder.file("Editor.desktop");
    // This path is only composed and no file is made there, unlike the two made by folder.file.
    const std::string gone = (world.folder.path / "Gone.desktop").string();
    const std::string untraceable = world.folder.file("Untraceable.desktop");
    using S = DuziSlotGlyph::Source;
    // Each row whose preferred image cannot be had must end at a symbol that fits its action kind:
    // a globe for a link, a window for an app, a folder for a file. The last row shows that a
    // symbol without a replacement keeps its own name.
    const struct {
        const char* what;
        DuziActionKind kind;
        DuziIcon icon;
        bool traces;
        bool appIcons;
        S expected;
        const char* symbol;
    } cases[] = {
        {"a picture", DuziActionKind::app, DuziIcon::image({'P', 'I', 'C'}), true, true, S::picture, ""},
        {"an undecodable picture", DuziActionKind::link, DuziIcon::image({'x'}), true, true, S::symbol, "lc.globe"},
        {"a flat icon", DuziActionKind::app, DuziIcon::flat(app), true, true, S::colourMark, ""},
        {"a flat icon that cannot be traced", DuziActionKind::app, DuziIcon::flat(untraceable), false, true, S::symbol, "lc.app-window"},
        {"a file icon", DuziActionKind::file, DuziIcon::file(app), true, true, S::appIcon, ""},
        {"an app with app icons off", DuziActionKind::app, DuziIcon::file(app), true, false, S::symbol, "lc.app-window"},
        {"a file that is gone", DuziActionKind::file, DuziIcon::file(gone), true, true, S::symbol, "lc.folder"},
        {"a replaced symbol", DuziActionKind::file, DuziIcon::symbol("folder.fill"), true, true, S::symbol, "lc.folder"},
        {"the product's mark", DuziActionKind::group, DuziIcon::symbol("circle.grid.cross.fill"), true, true, S::symbol,
         "circle.grid.cross.fill"},
    };
    for (const auto& c : cases) {
        world.tracer->refuses = !c.traces;
        // Several rows share Editor.desktop, so anything kept from one row has to go before the
        // next, or the new tracer setting might not be what decides.
        world.caches.purgeIconCaches();
        DuziSlotGlyph glyph = glyphOf(c.kind, c.icon);
        glyph.config.usesAppIcons = c.appIcons;
        const auto choice = glyph.choose(world.caches);
        EXPECT_EQ(choice.source, c.expected) << c.what;
        // The symbol name is compared only where a symbol is expected; the other rows leave it
        // empty.
        if (c.expected == S::symbol) EXPECT_EQ(choice.symbol, c.symbol) << c.what;
    }
}

TEST(DuziSlotGlyph, ColourMarksGiveWayToTheWhiteMarkWhenTheyWouldVanishOnTheSeat)
{
    const struct {
        std::uint8_t level; // the mark's colour, grey: luma = level / 255
        Rgba ink;
        DuziSlotGlyph::Source expected;
    } cases[] = {
        {128, lightSeatInk, DuziSlotGlyph::Source::colourMark}, // 0.5 on a light seat
        {204, lightSeatInk, DuziSlotGlyph::Source::whiteMark},  // 0.8 on a light seat
        {204, darkSeatInk, DuziSlotGlyph::Source::colourMark},  // 0.8 on a dark seat
        {40, darkSeatInk, DuziSlotGlyph::Source::whiteMark},    // 0.16 on a dark seat
    };
    for (const auto& c : cases) {
        // A new world for each row keeps a mark traced in one colour from answering for the next.
        IconWorld world;
        // With all three channels equal, the luma is the level itself however the channels are
        // weighted: 204 / 255 = 0.8.
        world.tracer->red = world.tracer->green = world.tracer->blue = c.level;
        const std::string app = world.folder.file("Mark.desktop");
        EXPECT_EQ(glyphOf(DuziActionKind::app, DuziIcon::flat(app), c.ink).choose(world.caches).source, c.expected)
            << int(c.level);
    }
}

TEST(DuziSlotGlyph, OpticalScaleIsTheShareTheVisiblePixelsFillWithAFloor)
{
    // The visible block is 64 of 128 pixels wide, which gives 0.5.
    EXPECT_DOUBLE_EQ(opticalScale(square(128, 64)), 0.5);
    EXPECT_DOUBLE_EQ(opticalScale(square(128, 32)), 0.3) << "a quarter is raised to the floor";
    EXPECT_DOUBLE_EQ(opticalScale(square(128, 128)), 1.0);
    // With nothing visible there is no share to take, so the result is 1 and not the floor of 0.3.
    EXPECT_DOUBLE_EQ(opticalScale(square(64, 0)), 1.0) << "no visible pixel";
    EXPECT_DOUBLE_EQ(opticalScale(PixelBuffer{}), 1.0) << "no size";
    // The share does not depend on the image's size: 128 of 256 is one half, just as 64 of 128 is.
    EXPECT_DOUBLE_EQ(opticalScale(square(256, 128)), 0.5) << "measured at 128 pixels";
}

TEST(DuziSlotGlyph, TheGreyCopyKeepsTransparentPixelsTransparent)
{
    PixelBuffer image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0)};
    // One half-transparent pure red pixel (premultiplied 128, 0, 0, 128).
    image.bytes[0] = 128;
    image.bytes[3] = 128;
    // The grey is worked out from the full colour, not the premultiplied one: adding 14 directly
    // to 0.299 × 128 would give 52 instead of 45.
    const PixelBuffer grey = greyed(image);
    // Bytes 4 to 7 are the second pixel, which was left at zero.
    EXPECT_EQ(grey.bytes[4], 0);
    EXPECT_EQ(grey.bytes[7], 0) << "transparent stays transparent, not lifted by 14";
    // Red 255: grey = 0.299 × 255 + 14 = 90.2 → 90, premultiplied by 128/255 → 45.
    EXPECT_EQ(grey.bytes[0], 45);
    EXPECT_EQ(grey.bytes[1], 45);
    EXPECT_EQ(grey.bytes[3], 128);
}

TEST(DuziSlotGlyph, PictureDataThatGivesNoThumbnailIsDecodedOnce)
{
    IconWorld world;
    const std::vector<std::uint8_t> junk{'j', 'u', 'n', 'k'};
    EXPECT_FALSE(pictureThumbnail(junk, world.caches));
    EXPECT_FALSE(pictureThumbnail(junk, world.caches));
    // The second call must be answered from the caches, so a failure is remembered just like a
    // success and bad data is not decoded again on each drawing.
    EXPECT_EQ(world.source->pictureCalls, 1);
    // A search that may match only at position 0 makes this a test of the prefix. The 4 equals the
    // number of bytes in the data.
    EXPECT_EQ(pictureKey(junk).rfind("img:4:", 0), 0u);
}

TEST(DuziSlotGlyph, WrapsSnippetsByWordsAndCutsLongWords)
{
    // A word moves to a new line when it and the space before it no longer fit: "see you at" has
    // 10 characters, one over the width of 9. Runs of spaces count as one and outer spaces are
    // dropped. A word longer than the width starts on its own line, even if the line before has
    // room, and is cut every 9 characters: 21 letters become 9, 9 and 3.
    const struct {
        const char* text;
        std::size_t width;
        const char* expected;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxy", 11, "abcdefghijk\nlmnopqrstuv\nwxy"},
        {"see you at noon today", 9, "see you\nat noon\ntoday"},
        {"  two   spaces ", 9, "two\nspaces"},
        {"hi averyveryverylongword", 9, "hi\naveryvery\nverylongw\nord"},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapSnippet(c.text, c.width), c.expected) << c.text;
}

TEST(DuziSlotGlyph, SnippetStyleFollowsLengthAndSpaces)
{
    // Longer text gets smaller type, and spaces allow more lines: "Sincerely" and "ok thanks" both
    // have nine characters, but the first is set at 7.5 on one line and the second at 8.5 on two.
    // The box grows for the longer snippets.
    const struct {
        std::string snippet;
        double size;
        int lines;
        Vec2 box;
    } cases[] = {
        {"Hey", 12.5, 1, {34, 24}},      {"Hello", 10.5, 1, {34, 24}},     {"Thanks", 9.5, 1, {34, 24}},
        {"Regards!", 8.5, 1, {34, 24}},  {"Sincerely", 7.5, 1, {34, 24}},  {"ok thanks", 8.5, 2, {34, 24}},
        {"see you soon", 8, 3, {40, 32}}, {"best wishes, Ann", 7.5, 3, {40, 32}}, {"meeting moved to three", 7, 3, {40, 32}},
        {std::string(25, 'a'), 7, 4, {46, 36}},
    };
    for (const auto& c : cases) {
        const auto style = snippetStyle(c.snippet);
        EXPECT_EQ(style.fontSize, c.size) << c.snippet;
        EXPECT_EQ(style.lineLimit, c.lines) << c.snippet;
        EXPECT_EQ(style.box, c.box) << c.snippet;
    }
    // The style also carries the text already wrapped, here at 11 characters: 25 letters give 11,
    // 11 and 3, which is three lines within the limit of four.
    EXPECT_EQ(snippetStyle(std::string(25, 'a')).text, std::string(11, 'a') + "\n" + std::string(11, 'a') + "\naaa");
}

TEST(DuziSlotGlyph, RevealsOnlyAShortFirstLineOfATextSlot)
{
    DuziSlotGlyph glyph = glyphOf(DuziActionKind::text, DuziIcon::symbol("lc.text-quote"));
    glyph.revealsText = true;
    // Empty lines at the start are skipped, and the first line with characters is trimmed of its
    // outer spaces.
    glyph.action.target = "\n\r\n  see you x  \nsecond";
    EXPECT_EQ(glyph.revealedText(), "see you x");
    glyph.action.target = std::string(31, 'a') + "\nshort";
    EXPECT_FALSE(glyph.revealedText()) << "the next line is not tried";
    // A line of spaces is not skipped like an empty one: it counts as the first line, and trimming
    // leaves nothing to show.
    glyph.action.target = "   \nshort";
    EXPECT_FALSE(glyph.revealedText());
    // The Unicode line separator ends a line as a newline does.
    glyph.action.target = "a\u2028b";
    EXPECT_EQ(glyph.revealedText(), "a");
    glyph.revealsText = false;
    EXPECT_FALSE(glyph.revealedText());
}

TEST(DuziSlotGlyph, InkAndGlowTints)
{
    DuziSlotGlyph glyph = glyphOf(DuziActionKind::app, DuziIcon::symbol("star.fill"));
    glyph.action.tint = DuziTint::white;
    EXPECT_EQ(glyph.inkTint(), (Rgba{1, 1, 1, 1}));
    // A white tint turns to dark ink only while the slot is themed and at rest. Hovering brings
    // the white back, unless keepsInk holds the dark ink through the hover, as the steps below
    // show.
    glyph.themedAtRest = true;
    EXPECT_EQ(glyph.inkTint(), (Rgba{0, 0, 0, 0.8})) << "dark ink at rest";
    glyph.isHovered = true;
    EXPECT_EQ(glyph.inkTint(), (Rgba{1, 1, 1, 1})) << "white again while hovered";
    glyph.keepsInk = true;
    EXPECT_EQ(glyph.inkTint(), (Rgba{0, 0, 0, 0.8}));
    glyph.action.tint = DuziTint::none;
    glyph.themedAtRest = false;
    // Without a tint the result is pure white, not the glyph's own ink of 0.95.
    EXPECT_EQ(glyph.inkTint(), (Rgba{1, 1, 1, 1}));
    glyph.action.tint = DuziTint::custom;
    glyph.action.tintCustom = "#FF0000";
    EXPECT_EQ(glyph.inkTint(), (Rgba{1, 0, 0, 1}));

    glyph.config.appearance.glowColour = DuziGlowColour::slot;
    // The slot glow is a blue picked by the seat's ink, although the action's tint is still the
    // custom red; the dark ink set next gives a deeper blue.
    EXPECT_EQ(glyph.glowTint(), (Rgba{0.36, 0.55, 1.0, 1}));
    glyph.ink = lightSeatInk;
    EXPECT_EQ(glyph.glowTint(), (Rgba{0, 71.0 / 255.0, 1, 1}));
    glyph.config.appearance.glowColour = DuziGlowColour::ink;
    EXPECT_EQ(glyph.glowTint(), (Rgba{1, 1, 1, 1}));
    glyph.config.appearance.glowColour = DuziGlowColour::custom;
    glyph.config.appearance.glowCustom = "#00FF00";
    EXPECT_EQ(glyph.glowTint(), (Rgba{0, 1, 0, 1}));
}

TEST(DuziSlotGlyph, OutlineShadowsAndTheirPlainForm)
{
    const auto dark = glyphOutline(false, 2, true, false);
    // The list has four places on either seat, and a shadow that does not apply stays in its place
    // with alpha 0: the second on a dark seat, the fourth on a light one.
    ASSERT_EQ(dark.size(), 4u);
    EXPECT_EQ(dark[0], (Shadow{Rgba{0, 0, 0, 0.75}, 3.2, {0, 0}}));
    EXPECT_EQ(dark[1].colour.alpha, 0);
    EXPECT_EQ(dark[2], (Shadow{Rgba{0, 0, 0, 0.35}, 4.8, {0, 1}}));
    EXPECT_EQ(dark[3].colour, (Rgba{1, 1, 1, 0.55}));
    const auto light = glyphOutline(true, 1, true, false);
    EXPECT_EQ(light[0].colour.alpha, 0.95);
    EXPECT_EQ(light[1].colour.alpha, 0.9);
    EXPECT_EQ(light[3].colour.alpha, 0) << "no white halo on a light seat";
    for (const Shadow& s : glyphOutline(false, 1, true, true)) EXPECT_EQ(s.colour.alpha, 0);
    // Clear shadows draw nothing: the content is unchanged.
    const Layer content = ShapeLayer{Path::circle({0, 0}, 1), Fill(Rgba{1, 1, 1, 1}), std::nullopt};
    // Equality here means that the content comes back as it was, without a group wrapped around
    // it.
    EXPECT_EQ(withShadows(content, glyphOutline(false, 1, false, true)), content);
}

TEST(DuziSlotGlyph, EmptySlotsShowADotAndUnavailableSlotsAreDimmed)
{
    IconWorld world;
    DuziPlainDesignPieces pieces;
    DuziSlotGlyph empty = glyphOf(DuziActionKind::empty, DuziIcon::symbol("circle.dashed"));
    empty.scale = 2;
    const Layer dot = empty.content(world.caches, pieces);
    const auto* shape = std::get_if<ShapeLayer>(&dot.node);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->path, Path::circle({0, 0}, 5));
    // The ink's own alpha multiplies the dot's, so a fainter ink gives a fainter dot; here it is
    // 0.13 × 1.
    EXPECT_EQ(std::get<Rgba>(*shape->fill).alpha, 0.13 * darkSeatInk.alpha);

    DuziSlotGlyph gone = glyphOf(DuziActionKind::app, DuziIcon::symbol("star.fill"));
    // The title is the only field set here that tells this slot from an available one.
    gone.action.title = "Editor, not available";
    const Layer dimmed = gone.content(world.caches, pieces);
    ASSERT_TRUE(dimmed.group());
    // The opacity sits on the group, so the glyph fades as a whole.
    EXPECT_DOUBLE_EQ(dimmed.group()->opacity, 0.34);
}

TEST(DuziSlotGlyph, IconSideAndLift)
{
    DuziSlotGlyph glyph = glyphOf(DuziActionKind::app, DuziIcon::symbol("star.fill"));
    glyph.config.appearance.symbolScale = 2.0;
    const double big = glyph.iconSide();
    glyph.config.appearance.symbolScale = 1.6;
    // A scale of 2.0 gives the same side as 1.6, so larger settings no longer enlarge the icon.
    EXPECT_DOUBLE_EQ(glyph.iconSide(), big);
    glyph.config.appearance.symbolScale = 0.3;
    // Small settings are raised to 0.6: 0.3 gives 13.6 × 0.6 = 8.16, not 4.08.
    EXPECT_DOUBLE_EQ(glyph.iconSide(), 13.6 * 0.6);
    glyph.lifts = true;
    glyph.pressed = true;
    glyph.scale = 2;
    EXPECT_DOUBLE_EQ(glyph.liftScale(), 0.93);
    EXPECT_DOUBLE_EQ(glyph.liftDrop(), 3.2);
    glyph.pressed = false;
    glyph.config.appearance.hoverLook = DuziHoverLook::prism;
    // On release the prism look multiplies the usual lift: 1.05 × 1.14 = 1.197.
    EXPECT_DOUBLE_EQ(glyph.liftScale(), 1.05 * 1.14);
}

TEST(DuziSlotGlyph, SymbolScalesComeFromTheSymbolImageOrDefaultTo09)
{
    IconWorld world;
    EXPECT_DOUBLE_EQ(symbolOpticalScale("star.fill", world.caches), 0.5);
    EXPECT_DOUBLE_EQ(symbolOpticalScale("no.such.symbol", world.caches), 0.9);
    // The two mark scales are 114 / 128 and 121 / 128, whole pixels of the 128 at which the
    // optical scale is measured.
    EXPECT_DOUBLE_EQ(markOpticalScale("mark:adobe", world.caches), 0.890625);
    EXPECT_DOUBLE_EQ(markOpticalScale("vorn.zarariruz", world.caches), 0.9453125);
}
