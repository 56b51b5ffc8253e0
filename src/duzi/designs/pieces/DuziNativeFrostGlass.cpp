#include "duzi/designs/pieces/DuziNativeFrostGlass.h"

#include "duzi/designs/pieces/DuziLiquidPlate.h"
#include "duzi/designs/pieces/DuziMaterials.h"

namespace vorn {

Layer DuziNativeFrostGlass::layer(const DuziDesignEnvironment& environment) const
{
    GroupLayer group;
    if (shape.isEmpty()) return group;
    const DuziColourScheme scheme = isDark ? DuziColourScheme::dark : DuziColourScheme::light;
    // The clear glass at the bottom shows the nearly clear picture; an ultra-thin material made from a
    // picture covers it completely, so it is drawn only when there is none.
    const bool materialIsOpaque = environment.materials != nullptr;
    if (!materialIsOpaque) {
        Layer glassLayer = duziMaterialLayer(DuziMaterial::glassClear, shape, scheme, environment);
        if (const GroupLayer* g = glassLayer.group(); !g || !g->children.empty()) group.children.push_back(std::move(glassLayer));
    }
    Layer material = duziMaterialLayer(DuziMaterial::ultraThin, shape, scheme, environment);
    if (const GroupLayer* g = material.group(); !g || !g->children.empty()) group.children.push_back(std::move(material));
    const double veil = duziNativeFrostVeil(isDark, transparency);
    if (veil > 0)
        group.children.push_back(ShapeLayer{shape, Fill(isDark ? Rgba{0, 0, 0, veil} : Rgba{1, 1, 1, veil}), std::nullopt});
    if (drawsEdge) group.children.push_back(duziPlateEdges(shape, isDark, scale));
    return group;
}

} // namespace vorn
