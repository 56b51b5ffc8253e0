#pragma once
// The seam between the ring's glyphs and the icon library: the library's line icons and the names it
// draws in place of system symbols, the stand-in for system symbols, the tracer that turns an app's
// icon into a flat mark, and the keyboard-lock mark. The glyph code (DuziSlotGlyph) and the icon caches
// (DuziIconCaches) call only this interface; the icon library implements it and the program hands
// that implementation to DuziIconCaches::shared(). Until it does, DuziPlainIconPieces answers: a thin
// circle in the ink for every icon and symbol, and no traces (so flat icons fall back to app icons).
//
// Every drawing fills the frame it is given, in the view's coordinates, in the colour it is given.

#include "base/Rgba.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Layer.h"
#include "toolkit/layer/PixelBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziIconMarkQuality : std::uint8_t { poor = 0, fair = 1, good = 2 };

// A traced mark of `size` × `size` pixels. Per-pixel values are in the order of the buffer that was
// traced (rows bottom first, as DuziIconPieces::traceIconMark is handed them).
struct DuziIconMarkResult {
    int size = 0;
    std::vector<float> alpha; // size², 0…1: opacity of the colour mark
    std::vector<float> tone;  // size², 0…1: opacity of the white mark
    std::vector<std::uint8_t> rgb; // 3·size²
    DuziIconMarkQuality quality = DuziIconMarkQuality::poor;
    float coverage = 0;
};

class DuziIconPieces {
public:
    virtual ~DuziIconPieces() = default;

    // The library line icon `name` (a leading "lc." is ignored) stroked at `weight` in `ink`.
    virtual Layer libraryIcon(const std::string& name, double weight, Box frame, Rgba ink) const = 0;
    // The library's name for a system symbol it replaces ("folder.fill" → "lc.folder"), else the name.
    virtual std::string replacementName(const std::string& name) const = 0;
    // A system symbol in `ink` at `pointSize` (medium weight), centred in `frame`; none for a name the
    // stand-in does not know (it then draws nothing).
    virtual std::optional<Layer> systemSymbol(const std::string& name, double pointSize, Box frame, Rgba ink) const = 0;
    // The symbol drawn at 100 points, for measuring its optical scale; none for an unknown name.
    virtual std::optional<PixelBuffer> systemSymbolImage(const std::string& name) const = 0;
    // The mark traced from `pixels` (4·size² bytes RGBA premultiplied, rows bottom first); none when the
    // buffer's length is not 4·size², the size is below 32, or no mark can be made. Keeps nothing.
    virtual std::optional<DuziIconMarkResult> traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const = 0;
    // The keyboard-lock mark.
    virtual Layer keyboardLockMark(Box frame, Rgba ink) const = 0;
};

// The answer until the icon library lands.
class DuziPlainIconPieces final : public DuziIconPieces {
public:
    Layer libraryIcon(const std::string& name, double weight, Box frame, Rgba ink) const override;
    std::string replacementName(const std::string& name) const override;
    std::optional<Layer> systemSymbol(const std::string& name, double pointSize, Box frame, Rgba ink) const override;
    std::optional<PixelBuffer> systemSymbolImage(const std::string& name) const override;
    std::optional<DuziIconMarkResult> traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const override;
    Layer keyboardLockMark(Box frame, Rgba ink) const override;
};

} // namespace vorn
