#pragma once
// The layer tree: what a view draws, as plain values. A view builds a tree from its state at a
// time t; trees compare by value, so tests check them without pixels and the renderer can tell
// which parts changed between frames.
//
// A group draws its children in order (later on top) and then applies, from the inside out: its
// clip, its mask, its brightness, its blur and its shadow (all in the group's own coordinates;
// nest groups for another order), then its opacity, blend mode and transform as it is composited into its parent.
// Group opacity applies once to the whole group, so overlapping children do not show through each
// other. Its colour effects (multiply, then contrast, then saturation) act on the finished group as
// it is composited, just before its opacity. A group with a `key` is a caching unit: the
// renderer keeps its pixels while everything in it but its own transform, opacity, blend mode and
// colour effects stays the same, so a fade or a tint never rasterises the content again.

#include "toolkit/layer/AffineTransform.h"
#include "toolkit/layer/BlendMode.h"
#include "toolkit/layer/ColorFunctionLayer.h"
#include "toolkit/layer/ImageLayer.h"
#include "toolkit/layer/Path.h"
#include "toolkit/layer/Shadow.h"
#include "toolkit/layer/ShapeLayer.h"
#include "toolkit/layer/TextLayer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

struct Layer;

struct GroupLayer {
    AffineTransform transform{};
    double opacity = 1;
    BlendMode blendMode = BlendMode::normal;
    std::optional<Path> clip{};
    // The children show only where the mask is opaque (its alpha multiplies theirs).
    std::shared_ptr<const Layer> mask{};
    std::optional<Shadow> shadow{};
    double blurRadius = 0; // Gaussian, standard deviation in points
    // Added to red, green and blue where the group is opaque (−1 … 1; 0 leaves it alone).
    double brightness = 0;
    // Colour effects applied when the group is composited. Multiply: each component (opacity too)
    // times the colour's. Contrast: each colour component moved away from (above 1) or towards
    // (below 1) mid grey. Saturation: 0 grey (by luminance), 1 unchanged, more for vivid colours.
    std::optional<Rgba> multiply{};
    double contrast = 1;
    double saturation = 1;
    // Pixels per point of the group's offscreen raster as a share of the target's (0.1 … 1): soft
    // content (a blur of 2 points or more) looks the same at fewer pixels, scaled up smoothly.
    double rasterScale = 1;
    // Draw the children into their own layer first, so their blend modes act only among them.
    bool compositingGroup = false;
    std::string key{};
    // Lets the builder that made the group find it again in the finished tree (0: none). It draws
    // nothing, and groups that differ only in it are equal.
    std::uint64_t mark = 0;
    std::vector<Layer> children; // no initialiser: Layer is still incomplete here, and clang refuses one

    bool operator==(const GroupLayer& other) const;
    // Equal in everything that shapes the group's pixels: all but transform, opacity, blend mode
    // and colour effects.
    bool sameContent(const GroupLayer& other) const;
    // Whether any colour effect changes pixels.
    bool hasColourEffects() const;
};

struct Layer {
    std::variant<GroupLayer, ShapeLayer, TextLayer, ImageLayer, ColorFunctionLayer> node{};

    Layer() = default; // an empty group
    Layer(GroupLayer group) : node(std::move(group)) {}
    Layer(ShapeLayer shape) : node(std::move(shape)) {}
    Layer(TextLayer text) : node(std::move(text)) {}
    Layer(ImageLayer image) : node(std::move(image)) {}
    Layer(ColorFunctionLayer function) : node(std::move(function)) {}

    const GroupLayer* group() const { return std::get_if<GroupLayer>(&node); }

    friend bool operator==(const Layer&, const Layer&) = default;
};

// The layers of a braced list, `f({under, over})`, moved into a vector. A list that makes a vector
// straight away copies every layer out of its const elements, paths and subtrees alike; a function
// taking `Layer (&&)[count]` is picked for braced lists instead and moves them on with this.
template <std::size_t count>
std::vector<Layer> movedLayers(Layer (&&layers)[count])
{
    std::vector<Layer> moved;
    moved.reserve(count);
    for (Layer& layer : layers) moved.push_back(std::move(layer));
    return moved;
}

struct LayerTree {
    Vec2 size{}; // points
    std::vector<Layer> layers{};
    // Something in the tree is still moving: the next frame is needed at the display's rate.
    bool animating = false;
    // Time-driven content wants to be drawn again after this many seconds (0: every frame).
    std::optional<double> tickInterval{};

    friend bool operator==(const LayerTree&, const LayerTree&) = default;
};

// Deep equality of optional subtrees (masks, colour-function bases).
bool sameSubtree(const std::shared_ptr<const Layer>& a, const std::shared_ptr<const Layer>& b);

// Hashes that agree with the equalities above.
std::size_t hashLayer(const Layer& layer);
// The hash of everything sameContent compares.
std::size_t hashGroupContent(const GroupLayer& group);

} // namespace vorn

template <>
struct std::hash<vorn::Layer> {
    std::size_t operator()(const vorn::Layer& layer) const noexcept { return vorn::hashLayer(layer); }
};
