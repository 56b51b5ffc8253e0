#include "icons/qt/DuziSymbolGlyph.h"

#include "duzi/view/DuziDesignPieces.h"
#include "icons/DuziIconLibrary.h"
#include "icons/DuziSystemSymbols.h"
#include "icons/qt/DuziLibraryIcon.h"
#include "icons/qt/DuziZararIruzGlyph.h"
#include "toolkit/render/LayerRenderer.h"

#include <QPainter>

#include <algorithm>

namespace vorn {

namespace {

using Kind = DuziSymbolGlyphFrame::Kind;

Layer templated(Layer mark, Box box, Rgba ink)
{
    GroupLayer group;
    group.children.push_back(ShapeLayer{Path::rect(box), Fill(ink), std::nullopt});
    group.mask = std::make_shared<const Layer>(std::move(mark));
    return group;
}

} // namespace

DuziSymbolGlyphFrame symbolGlyphFrame(const std::string& name, double size, bool regular)
{
    if (name == "circle.grid.cross.fill") return {Kind::vornMark, {}, size * 1.3, 0};
    if (name == "adobe.mark") return {Kind::adobeMark, {}, size * 1.3 / 0.890625, 0};
    if (name == "vorn.zarariruz") return {Kind::zararIruz, {}, size * 1.25, 0};
    const auto& designs = DuziIconLibrary::designGlyphNames();
    if (std::find(designs.begin(), designs.end(), name) != designs.end())
        return {Kind::designGlyph, name, size * 1.3 * 24 / 22, 2};
    const std::string resolved = DuziIconLibrary::resolvedSymbolName(name);
    if (resolved.starts_with("lc.")) return {Kind::libraryIcon, resolved, size * 1.3, regular ? 1.75 : 2};
    // A system symbol: its own name, not its alias, through the stand-in, drawn like a library icon.
    if (const auto standIn = DuziSystemSymbols::standIn(name)) return {Kind::systemSymbol, *standIn, size * 1.3, regular ? 1.75 : 2};
    return {Kind::systemSymbol, {}, 0, 0};
}

Layer symbolGlyph(const std::string& name, double size, bool regular, Vec2 centre, Rgba ink, DuziDesignPieces* designs)
{
    const DuziSymbolGlyphFrame frame = symbolGlyphFrame(name, size, regular);
    if (!(frame.side > 0)) return Layer{};
    const Box box = Box::centred(centre, frame.side, frame.side);
    switch (frame.kind) {
    case Kind::vornMark:
    case Kind::adobeMark: {
        if (!designs) return Layer{};
        const Vec2 side{frame.side, frame.side};
        DuziDesignDrawing drawing = frame.kind == Kind::vornMark ? designs->draw(VornMarkGlyph{side}, {})
                                                                 : designs->draw(AdobeMarkGlyph{side}, {});
        GroupLayer placed;
        placed.transform = AffineTransform::translation(box.x, box.y);
        placed.children.push_back(std::move(drawing.layer));
        return templated(std::move(placed), box, ink);
    }
    case Kind::zararIruz: return DuziZararIruzGlyph::layer(box, ink);
    case Kind::designGlyph:
    case Kind::libraryIcon:
    case Kind::systemSymbol: return libraryIconLayer(frame.drawn, frame.weight, box, ink);
    }
    return Layer{};
}

bool paintSymbolGlyph(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour,
                      DuziDesignPieces* designs)
{
    const std::string text = name.toStdString();
    const double size = std::min(box.width(), box.height()) / 1.3;
    if (!(size > 0)) return false;
    if (!(symbolGlyphFrame(text, size, true).side > 0)) return false;
    const Rgba ink{colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
    LayerTree tree;
    tree.size = {box.x() + box.width(), box.y() + box.height()};
    tree.layers.push_back(symbolGlyph(text, size, true, {box.center().x(), box.center().y()}, ink, designs));
    static LayerRenderer renderer(std::size_t(4) << 20);
    painter.save();
    renderer.render(painter, tree);
    painter.restore();
    return true;
}

} // namespace vorn
