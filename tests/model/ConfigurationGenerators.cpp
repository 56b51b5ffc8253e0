/*
 * Builds random configurations out of a caller's random engine, working from small parts up to the
 * whole. Helpers in the unnamed namespaces draw numbers, enum cases, colours and optional
 * triggers; randomGroup gathers layers and perhaps a look into a ring, and randomConfiguration
 * gathers rings, then the settings. The engine goes by reference and is the state they share, so
 * adding, removing or reordering a draw changes what a seed yields from there on. Optional parts
 * hang on a coin toss, so that both the present and the absent form turn up.
 */
#include "ConfigurationGenerators.h"

#include "ModelGenerators.h"

#include <string>

namespace vorn::testing {

namespace {

// Gives every case the same chance. Both bounds of uniform_int_distribution are inclusive, hence
// size() - 1; an empty case list would wrap that to a huge index, so the enum needs at least one
// case.
template <class Enum>
Enum pick(std::mt19937_64& rng)
{
    const auto cases = duziAllCases<Enum>();
    return cases[std::uniform_int_distribution<std::size_t>(0, cases.size() - 1)(rng)];
}

bool coin(std::mt19937_64& rng)
{
    return std::bernoulli_distribution(0.5)(rng);
}

// Numbers of every shape JSON must carry exactly: fractions, negatives, integral values, large and
// tiny magnitudes.
double anyNumber(std::mt19937_64& rng)
{
    // The bounds are inclusive, so each shape has one chance in six and the default branch serves
    // a drawn 5.
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0: return 0.0;
    case 1: return static_cast<double>(std::uniform_int_distribution<int>(-5, 5)(rng));
    case 2: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    // Scaling a fraction by 1e-300 here, or by 1e300 below, stays within what a double holds,
    // about 1e308 at the top: 0.5 becomes 5e-301 or 5e299. The result must be finite, because JSON
    // has no way to write infinity.
    case 3: return std::uniform_real_distribution<double>(0, 1)(rng) * 1e-300;
    case 4: return std::uniform_real_distribution<double>(0, 1)(rng) * 1e300;
    default: return std::uniform_real_distribution<double>(0, 3)(rng);
    }
}

// Draws between the limits the type itself declares, so a change to those limits carries over
// here. The lower limit must not exceed the upper one.
double within(std::mt19937_64& rng, const DuziClosedRange& range)
{
    return std::uniform_real_distribution<double>(range.lower, range.upper)(rng);
}

std::string hexText(std::mt19937_64& rng)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    // The highest index is 15, the F; index 16 would pick up the array's terminating zero.
    for (int i = 0; i < 6; ++i) text += digits[std::uniform_int_distribution<int>(0, 15)(rng)];
    return text;
}

std::optional<std::int64_t> maybeButton(std::mt19937_64& rng)
{
    if (coin(rng)) return std::nullopt;
    // The top, 2^40 or 1,099,511,627,776, does not fit in 32 bits, so a reader or writer that
    // narrows the number breaks the round trip. Starting at -2 does the same for a lost sign.
    return std::uniform_int_distribution<std::int64_t>(-2, 1LL << 40)(rng);
}

std::optional<DuziKeystroke> maybeKeystroke(std::mt19937_64& rng)
{
    if (coin(rng)) return std::nullopt;
    return randomKeystroke(rng);
}

std::optional<DuziHIDSignature> maybeSignature(std::mt19937_64& rng)
{
    if (coin(rng)) return std::nullopt;
    return randomHIDSignature(rng);
}

Uuid randomUuid(std::mt19937_64& rng)
{
    std::array<std::uint8_t, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(rng());
    // Sets the version 4 and variant bits that the standard random UUID layout asks for, leaving
    // the other bits as drawn. A drawn 0xF7 becomes 0x47 in byte 6 and 0xB7 in byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}


} // namespace

DuziAppearance randomAppearance(std::mt19937_64& rng)
{
    // Starts from the standard look of a random design, so fields the coin tosses below leave
    // alone hold that design's values and not one fixed default.
    DuziAppearance a = DuziAppearance::standard(pick<DuziThemeKind>(rng));
    if (coin(rng)) a.showsSlotLabels = coin(rng);
    a.palette = pick<DuziPalette>(rng);
    a.liquidGlass = coin(rng);
    a.trueLiquidGlass = coin(rng);
    // Going through pointers lets one loop treat all these numbers alike: each has an even chance
    // of being replaced. A new double field of the look has to be added to this list to be varied.
    for (double* number : {&a.labelScale, &a.symbolScale, &a.glass, &a.frostTransparency, &a.liquidTransparency,
                           &a.opacity, &a.edgeFade, &a.hoverGloss, &a.centreSize, &a.centreGlass, &a.windowGlass,
                           &a.groupGlass, &a.groupGap, &a.pointerLight, &a.pointerSize, &a.glowSize,
                           &a.glowSpread, &a.prismHue})
        if (coin(rng)) *number = anyNumber(rng);
    a.pointerColour = pick<DuziGlowColour>(rng);
    a.pointerCustom = hexText(rng);
    // Half the time this is arbitrary text instead of a colour, so the field has to survive
    // storage as plain text.
    a.consoleLight = coin(rng) ? hexText(rng) : randomText(rng);
    a.dialMarker = hexText(rng);
    a.solarisSun = hexText(rng);
    a.solarisLight = hexText(rng);
    a.solarisGilded = coin(rng);
    const int lights = std::uniform_int_distribution<int>(0, 3)(rng);
    // Looks may repeat between rounds, and a repeat overwrites the earlier entry: three rounds can
    // leave one, two or three entries.
    for (int i = 0; i < lights; ++i)
        a.lookLights[std::string(duziCaseName(pick<DuziHoverLook>(rng)))] =
            coin(rng) ? std::string(duziCaseName(pick<DuziGlowColour>(rng))) : hexText(rng);
    a.glowColour = pick<DuziGlowColour>(rng);
    a.glowCustom = hexText(rng);
    a.pointerColourMatchesGlow = coin(rng);
    a.groupMatchesDuzi = coin(rng);
    a.symbolTint = pick<DuziTint>(rng);
    a.hoverLook = pick<DuziHoverLook>(rng);
    // Chrome has no plain glow: reading gives it the edge light.
    if (a.theme == DuziThemeKind::chrome && a.hoverLook == DuziHoverLook::glow) a.hoverLook = DuziHoverLook::gem;
    return a;
}

DuziAnimation randomAnimation(std::mt19937_64& rng)
{
    // The members of a braced list are evaluated left to right, so the three draws come in a fixed
    // order; as function arguments their order would be open.
    return DuziAnimation{coin(rng), pick<DuziArrival>(rng), anyNumber(rng)};
}

DuziDesignTuning randomDesignTuning(std::mt19937_64& rng)
{
    return DuziDesignTuning{coin(rng), within(rng, DuziDesignTuning::lengthRange),
                            within(rng, DuziDesignTuning::staggerRange),
                            within(rng, DuziDesignTuning::overshootRange)};
}

DuziMotionSettings randomMotionSettings(std::mt19937_64& rng)
{
    // Begins from either ready-made set, so that roles the loop below skips keep sensible values
    // from one or the other.
    DuziMotionSettings motion = coin(rng) ? DuziMotionSettings::standard() : DuziMotionSettings::none();
    motion.enabled = coin(rng);
    motion.preset = pick<DuziMotionPreset>(rng);
    motion.speed = anyNumber(rng);
    for (DuziMotionRole role : duziAllCases<DuziMotionRole>())
        if (coin(rng)) motion.animation(role) = randomAnimation(rng);
    motion.fanStaggers = coin(rng);
    const int tunings = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < tunings; ++i) motion.setTuning(randomDesignTuning(rng), pick<DuziThemeKind>(rng));
    return motion;
}

DuziLayer randomLayer(std::mt19937_64& rng)
{
    DuziLayer layer;
    // Zero slots is a legitimate draw: a stored layer with an empty slot list is read back as it
    // is, unlike a ring with an empty layer list.
    const int count = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < count; ++i) layer.slots.push_back(randomAction(rng));
    return layer;
}

DuziGroup randomGroup(std::mt19937_64& rng)
{
    DuziGroup group;
    group.id = randomUuid(rng);
    group.name = randomText(rng);
    group.symbol = coin(rng) ? std::string(DuziGroup::defaultSymbol) : randomText(rng);
    group.tint = pick<DuziTint>(rng);
    group.tintCustom = coin(rng) ? hexText(rng) : randomText(rng);
    // Starts at 1 because reading replaces an empty layer list with one layer of eight
    // placeholders, and such a ring would not come back equal.
    const int layers = std::uniform_int_distribution<int>(1, 3)(rng);
    for (int i = 0; i < layers; ++i) group.layers.push_back(randomLayer(rng));
    if (coin(rng)) group.appearanceOverride = randomAppearance(rng);
    group.hasShortcut = coin(rng);
    group.mouseButton = maybeButton(rng);
    group.hidButton = maybeSignature(rng);
    group.keystroke = maybeKeystroke(rng);
    group.globalKeystroke = maybeKeystroke(rng);
    group.appKeystroke = maybeKeystroke(rng);
    group.appMouseButton = maybeButton(rng);
    group.appHidButton = maybeSignature(rng);
    group.globalMouseButton = maybeButton(rng);
    group.globalHidButton = maybeSignature(rng);
    group.symbolIsUserChosen = coin(rng);
    // Left unset on the other side of the coin, which is a different stored form from any number,
    // zero and negatives included.
    if (coin(rng)) group.identityPosition = std::uniform_int_distribution<std::int64_t>(-3, 12)(rng);
    return group;
}

namespace {

void randomSettings(DuziConfiguration& configuration, std::mt19937_64& rng)
{
    configuration.placement = pick<DuziPlacement>(rng);
    configuration.activation = pick<DuziActivation>(rng);
    configuration.scale = anyNumber(rng);
    configuration.showsLabels = coin(rng);
    configuration.playsFeedback = coin(rng);
    configuration.playsSounds = coin(rng);
    // Stays within 0 to 1, as reading clamps the volume to that span. The two ends come up a
    // quarter of the time each, since a continuous draw would hardly ever hit them exactly.
    configuration.soundVolume = coin(rng) ? std::uniform_real_distribution<double>(0, 1)(rng) : (coin(rng) ? 0.0 : 1.0);
    if (coin(rng)) configuration.soundVoice = pick<DuziThemeKind>(rng);
    for (const char* event : {"open", "hover", "select", "close", "fan", "back", "error"})
        if (coin(rng)) configuration.soundEventVoices[event] = pick<DuziThemeKind>(rng);
    // Event names are not checked on reading, so an arbitrary key has to survive as well.
    if (coin(rng)) configuration.soundEventVoices[randomText(rng)] = pick<DuziThemeKind>(rng);
    configuration.usesAppIcons = coin(rng);
    configuration.iconColour = pick<DuziIconColour>(rng);
    configuration.appearance = randomAppearance(rng);
    configuration.motion = randomMotionSettings(rng);
}

} // namespace

DuziConfiguration randomConfiguration(std::mt19937_64& rng)
{
    DuziConfiguration configuration;
    const int rings = std::uniform_int_distribution<int>(0, 5)(rng);
    for (int i = 0; i < rings; ++i) configuration.groups.push_back(randomGroup(rng));
    randomSettings(configuration, rng);
    return configuration;
}

// Seeds its own engine, so the result does not depend on earlier draws elsewhere. With layers at 0
// the rings have no layers, and those do not come back unchanged from stored text.
DuziConfiguration sizedConfiguration(std::size_t rings, std::size_t layers, std::size_t slots, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    DuziConfiguration configuration;
    configuration.groups.reserve(rings);
    for (std::size_t r = 0; r < rings; ++r) {
        DuziGroup group = randomGroup(rng);
        // Only the ring's other fields are wanted from randomGroup; its random number of layers
        // makes way for the exact sizes. Sizes 2, 2 and 3 give 2 x 2 x 3 = 12 slots.
        group.layers.clear();
        for (std::size_t l = 0; l < layers; ++l) {
            DuziLayer layer;
            for (std::size_t s = 0; s < slots; ++s) layer.slots.push_back(randomAction(rng));
            group.layers.push_back(std::move(layer));
        }
        configuration.groups.push_back(std::move(group));
    }
    // Drawn after the rings, so other sizes with the same seed generally give other settings too.
    randomSettings(configuration, rng);
    return configuration;
}

} // namespace vorn::testing
