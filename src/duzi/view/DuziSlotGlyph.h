#pragma once
// The icon of one slot as the ring draws it. From the slot and the configuration it picks one source
// (picture data, the colour or the white mark traced from an app, the app's own icon, or a symbol that
// names a built-in mark, a library line icon or a system symbol), draws it at a size that makes every
// source look equally large (optical scale), colours it for the seat it sits on, outlines it against
// that seat and adds the hover looks. A text slot can show the first words of its text while hovered.
//
// The glyph keeps no state: everything follows from its fields and from the caches of DuziIconCaches.
// Hover changes move through `hoverProgress`, a level the caller animates (0 at rest, 1 hovered).

#include "duzi/view/DuziDesignPieces.h"
#include "duzi/view/DuziIconCaches.h"
#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziSlotGlyph {
    DuziAction action;
    DuziConfiguration config; // carrying the ring's appearance in effect
    bool isHovered = false;
    double scale = 1;         // the ring's scale × the design's symbol factor
    Rgba ink{1, 1, 1, 1};     // the seat's ink: its brightness tells a light seat from a dark one
    bool lifts = false;
    bool revealsText = false;
    bool themedAtRest = false;
    bool keepsInk = false;
    bool darkInk = false;
    bool edgeLit = false;
    bool pressed = false;
    double hoverProgress = -1; // negative: 1 when hovered, else 0
    double lightBackdrop = 0;  // contrast over a light desktop picture (0 none)

    enum class Source { dot, picture, colourMark, whiteMark, appIcon, symbol };
    struct Choice {
        Source source = Source::symbol;
        std::optional<DuziIconImage> image; // picture, mark or app icon (grey when shown without colour)
        std::string scaleKey;               // the optical scale's cache key
        std::string symbol;                 // the symbol drawn (after the library's replacements)
    };

    bool showsColour() const;
    bool usesDarkInk() const;
    bool onLightSeat() const;
    bool plain() const { return usesDarkInk() || edgeLit; }
    double iconSide() const;
    Rgba inkTint() const;
    Rgba glowTint() const;
    // The first line of a text slot's text, 1 to 30 characters, when it may be revealed.
    std::optional<std::string> revealedText() const;
    double progress() const { return hoverProgress >= 0 ? hoverProgress : (isHovered ? 1.0 : 0.0); }

    Choice choose(DuziIconCaches& caches) const;
    // The hovered size and drop (the caller animates them with the lift animation).
    double liftScale() const;
    double liftDrop() const;
    // The glyph about the origin, without its lift.
    Layer content(DuziIconCaches& caches, DuziDesignPieces& pieces) const;
    // The glyph at `centre`, lifted by its hover progress.
    Layer layer(Vec2 centre, DuziIconCaches& caches, DuziDesignPieces& pieces) const;
};

// "img:<byte count>:<hash>" (the hash is this process's own, so the key is for memory caches only).
std::string pictureKey(const std::vector<std::uint8_t>& data);
std::optional<DuziIconImage> pictureThumbnail(const std::vector<std::uint8_t>& data, DuziIconCaches& caches);
// The share of its frame that the image's visible pixels (alpha ≥ 26) fill, measured at 128 pixels on
// the longer side: 0.3 … 1, and 1 for an image without size or visible pixels.
double opticalScale(const PixelBuffer& image);
double cachedOpticalScale(const DuziIconImage& image, const std::string& key, DuziIconCaches& caches);
// A grey 64 × 64 copy (the grey of the unpremultiplied colour, lifted by 14, premultiplied again).
DuziIconImage greyedIcon(const DuziIconImage& image, const std::string& key, DuziIconCaches& caches);
PixelBuffer greyed(const PixelBuffer& image);
double symbolOpticalScale(const std::string& name, DuziIconCaches& caches);
double markOpticalScale(const std::string& key, DuziIconCaches& caches);
// Pixels resampled to a size (area average when shrinking).
PixelBuffer resampled(const PixelBuffer& image, int width, int height);

// Word wrap of a snippet at `width` characters; longer words are cut into lines of their own.
std::string wrapSnippet(const std::string& text, std::size_t width);

struct DuziSnippetStyle {
    double fontSize = 0; // × scale
    std::string text;
    int lineLimit = 1;
    double lineSpacing = -1;
    Vec2 box{};          // × scale
    double tracking = 0;
    friend bool operator==(const DuziSnippetStyle&, const DuziSnippetStyle&) = default;
};
DuziSnippetStyle snippetStyle(const std::string& snippet);

// The four outline shadows of a glyph (or a caption), innermost first; all clear when `plain`.
std::vector<Shadow> glyphOutline(bool onLightSeat, double scale, bool isHovered, bool plain);
// The content wrapped in one group per shadow, innermost first; clear shadows are left out.
Layer withShadows(Layer content, const std::vector<Shadow>& shadows);

} // namespace vorn
