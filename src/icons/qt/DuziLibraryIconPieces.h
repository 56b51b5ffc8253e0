#pragma once
// The icon library behind the ring's icon seam: library icons and design glyphs, the library names
// of aliased system symbols, the stand-ins for system symbols, the icon tracer and the keyboard-lock
// mark.

#include "duzi/view/DuziIconPieces.h"

namespace vorn {

class DuziLibraryIconPieces final : public DuziIconPieces {
public:
    Layer libraryIcon(const std::string& name, double weight, Box frame, Rgba ink) const override;
    std::string replacementName(const std::string& name) const override;
    std::optional<Layer> systemSymbol(const std::string& name, double pointSize, Box frame, Rgba ink) const override;
    std::optional<PixelBuffer> systemSymbolImage(const std::string& name) const override;
    std::optional<DuziIconMarkResult> traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const override;
    Layer keyboardLockMark(Box frame, Rgba ink) const override;
};

} // namespace vorn
