#include "icons/qt/DuziLibraryIconPieces.h"

#include "icons/DuziIconLibrary.h"
#include "icons/DuziIconTrace.h"
#include "icons/DuziSystemSymbols.h"
#include "icons/qt/DuziLibraryIcon.h"
#include "icons/qt/DuziZararIruzGlyph.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/PixelBufferImage.h"

namespace vorn {

namespace {

// System symbols are drawn at medium weight, which gives library lines their full width.
constexpr double systemWeight = 2;

} // namespace

Layer DuziLibraryIconPieces::libraryIcon(const std::string& name, double weight, Box frame, Rgba ink) const
{
    return libraryIconLayer(name, weight, frame, ink);
}

std::string DuziLibraryIconPieces::replacementName(const std::string& name) const
{
    return DuziIconLibrary::resolvedSymbolName(name);
}

std::optional<Layer> DuziLibraryIconPieces::systemSymbol(const std::string& name, double pointSize, Box frame, Rgba ink) const
{
    const auto standIn = DuziSystemSymbols::standIn(name);
    if (!standIn || !(pointSize > 0)) return std::nullopt;
    const double side = pointSize * 1.3;
    return libraryIconLayer(*standIn, systemWeight, Box::centred(frame.centre(), side, side), ink);
}

std::optional<PixelBuffer> DuziLibraryIconPieces::systemSymbolImage(const std::string& name) const
{
    const auto standIn = DuziSystemSymbols::standIn(name);
    if (!standIn) return std::nullopt;
    LayerTree tree;
    tree.size = {130, 130};
    tree.layers.push_back(libraryIconLayer(*standIn, systemWeight, {0, 0, 130, 130}, Rgba{0, 0, 0, 1}));
    LayerRenderer renderer(std::size_t(1) << 20);
    const auto pixels = toPixelBuffer(renderer.renderImage(tree, 1));
    if (!pixels) return std::nullopt;
    return *pixels;
}

std::optional<DuziIconMarkResult> DuziLibraryIconPieces::traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const
{
    auto traced = icon_trace::traceIconMark(pixels, size);
    if (!traced) return std::nullopt;
    DuziIconMarkResult result;
    result.size = traced->size;
    result.alpha = std::move(traced->alpha);
    result.tone = std::move(traced->tone);
    result.rgb = std::move(traced->rgb);
    result.quality = static_cast<DuziIconMarkQuality>(traced->quality);
    result.coverage = traced->coverage;
    return result;
}

Layer DuziLibraryIconPieces::keyboardLockMark(Box frame, Rgba ink) const { return DuziZararIruzGlyph::layer(frame, ink); }

} // namespace vorn
