// The icon seam's answer until the icon library lands: every icon is a thin ring in the ink, so a slot
// still shows where its icon goes, and nothing is traced, so flat icons fall back to the app's icon.
#include "duzi/view/DuziIconPieces.h"

#include <algorithm>

namespace vorn {

namespace {

Layer thinCircle(Box frame, Rgba ink)
{
    const double side = std::min(frame.width, frame.height);
    if (!(side > 0)) return Layer{};
    const double width = std::max(side * 0.08, 0.5);
    return ShapeLayer{Path::circle(frame.centre(), side * 0.38), std::nullopt, Stroke{Fill(ink), width}};
}

} // namespace

Layer DuziPlainIconPieces::libraryIcon(const std::string&, double, Box frame, Rgba ink) const
{
    return thinCircle(frame, ink);
}

std::string DuziPlainIconPieces::replacementName(const std::string& name) const
{
    if (name == "app.badge") return "lc.app-window";
    if (name == "folder.fill") return "lc.folder";
    if (name == "safari.fill") return "lc.globe";
    if (name == "command") return "lc.command";
    if (name == "text.quote") return "lc.text-quote";
    return name;
}

std::optional<Layer> DuziPlainIconPieces::systemSymbol(const std::string&, double pointSize, Box frame, Rgba ink) const
{
    return thinCircle(Box::centred(frame.centre(), pointSize, pointSize), ink);
}

std::optional<PixelBuffer> DuziPlainIconPieces::systemSymbolImage(const std::string&) const { return std::nullopt; }

std::optional<DuziIconMarkResult> DuziPlainIconPieces::traceIconMark(const std::vector<std::uint8_t>&, int) const
{
    return std::nullopt;
}

Layer DuziPlainIconPieces::keyboardLockMark(Box frame, Rgba ink) const { return thinCircle(frame, ink); }

} // namespace vorn
