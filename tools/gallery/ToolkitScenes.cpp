#include "ToolkitScenes.h"

#include "SceneRegistry.h"

#include <cmath>
#include <numbers>
#include <string>

namespace vorn {

namespace {

using std::numbers::pi;

Rgba rgb(double r, double g, double b, double a = 1)
{
    return {r, g, b, a};
}

ShapeLayer toolkitFilled(Path path, Fill fill)
{
    return ShapeLayer{std::move(path), std::move(fill), std::nullopt};
}

TextLayer label(const std::string& text, Vec2 anchor, double size = 12, Rgba colour = rgb(0.92, 0.93, 0.96))
{
    TextLayer layer;
    layer.text = text;
    layer.size = size;
    layer.weight = 500;
    layer.colour = colour;
    layer.anchor = anchor;
    return layer;
}

// A tile of the test card: a dark rounded panel with a caption under its drawing area.
GroupLayer tile(double x, double y, const std::string& caption, std::vector<Layer> drawing)
{
    GroupLayer group;
    group.transform = AffineTransform::translation(x, y);
    group.children.push_back(toolkitFilled(Path::roundedRect({0, 0, 160, 170}, 14), rgb(0.13, 0.14, 0.17)));
    GroupLayer content;
    content.clip = Path::roundedRect({0, 0, 160, 140}, 14);
    content.children = std::move(drawing);
    group.children.push_back(content);
    group.children.push_back(label(caption, {80, 155}));
    return group;
}

// A liquid-metal-like colour: bands of light along a slanted field, moving with time.
Rgba metal(Vec2 p, double coverage, double time)
{
    const double band = std::sin((p.x * 0.7 + p.y * 0.35) * 0.12 + time * 2.5) * 0.5 + 0.5;
    const double glint = std::pow(band, 6);
    const double grey = 0.35 + 0.5 * band + 0.15 * glint;
    return {std::min(grey + 0.08 * glint, 1.0), grey, std::min(grey + 0.12 * (1 - band), 1.0), coverage};
}

} // namespace

LayerTree toolkitTestCard(double t)
{
    LayerTree tree;
    tree.size = {540, 380};
    tree.layers.push_back(toolkitFilled(Path::rect({0, 0, 540, 380}), rgb(0.07, 0.075, 0.09)));

    tree.layers.push_back(tile(10, 10, "linear",
                               {toolkitFilled(Path::rect({10, 10, 140, 120}),
                                       LinearGradient{evenStops({rgb(1, 0.25, 0.2), rgb(1, 0.85, 0.2), rgb(0.2, 0.5, 1)}),
                                                      {10, 10},
                                                      {150, 130}})}));
    tree.layers.push_back(tile(190, 10, "radial",
                               {toolkitFilled(Path::circle({80, 70}, 60),
                                       RadialGradient{{{0, rgb(1, 1, 1)}, {0.35, rgb(0.3, 0.8, 1)}, {1, rgb(0.05, 0.1, 0.4)}},
                                                      {80, 70},
                                                      0,
                                                      60})}));
    // Angular: red at +x (three o'clock), turning clockwise through yellow, green and blue.
    ShapeLayer wheel = toolkitFilled(Path::annulus({80, 70}, 30, 60),
                              AngularGradient{evenStops({rgb(1, 0.15, 0.15), rgb(1, 0.9, 0.2), rgb(0.2, 0.9, 0.4),
                                                         rgb(0.2, 0.4, 1), rgb(1, 0.15, 0.15)}),
                                              {80, 70},
                                              0,
                                              2 * pi});
    wheel.stroke = Stroke{.paint = rgb(1, 1, 1, 0.5), .width = 1};
    tree.layers.push_back(tile(370, 10, "angular",
                               {wheel, toolkitFilled(Path::circle({140, 70}, 3), rgb(1, 1, 1))}));

    GroupLayer glow;
    glow.blurRadius = 8;
    glow.children.push_back(toolkitFilled(Path::circle({80, 70}, 28), rgb(0.4, 0.75, 1, 0.9)));
    GroupLayer sharp;
    sharp.children.push_back(toolkitFilled(Path::circle({80, 70}, 14), rgb(1, 1, 1)));
    tree.layers.push_back(tile(10, 200, "blur", {glow, sharp}));

    GroupLayer additive;
    additive.compositingGroup = true;
    const Rgba lights[] = {rgb(1, 0, 0), rgb(0, 1, 0), rgb(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        GroupLayer light;
        light.blendMode = BlendMode::plusLighter;
        const double angle = -pi / 2 + i * 2 * pi / 3;
        light.children.push_back(toolkitFilled(Path::circle({80 + 20 * std::cos(angle), 72 + 20 * std::sin(angle)}, 34), lights[i]));
        additive.children.push_back(light);
    }
    tree.layers.push_back(tile(190, 200, "plusLighter", {additive}));

    ColorFunctionLayer shader;
    shader.key = "test-card-metal";
    shader.time = t;
    shader.frame = {10, 0, 140, 140};
    shader.function = metal;
    shader.coverage = std::make_shared<const Layer>(
        ShapeLayer{Path::circle({80, 70}, 48), std::nullopt, Stroke{.paint = rgb(1, 1, 1), .width = 9}});
    TextLayer text = label("Text wraps inside its width, centred.", {80, 70}, 15, rgb(1, 0.95, 0.8));
    text.maxWidth = 80;
    text.weight = 700;
    tree.layers.push_back(tile(370, 200, "text + colour function", {shader, text}));
    return tree;
}

LayerTree ringSampleTree(double t)
{
    constexpr double side = 520;
    const Vec2 centre{side / 2, side / 2};
    LayerTree tree;
    tree.size = {side, side};
    tree.animating = true;

    GroupLayer plate;
    plate.key = "ring-plate";
    ShapeLayer disc = toolkitFilled(Path::circle(centre, 250),
                             RadialGradient{{{0, rgb(0.2, 0.21, 0.25)}, {0.8, rgb(0.1, 0.11, 0.14)}, {1, rgb(0.05, 0.05, 0.07)}},
                                            centre,
                                            0,
                                            250});
    disc.stroke = Stroke{.paint = rgb(1, 1, 1, 0.18), .width = 1.5};
    plate.children.push_back(disc);
    ShapeLayer band = toolkitFilled(Path::annulus(centre, 70, 245),
                             AngularGradient{evenStops({rgb(0.3, 0.5, 1, 0.35), rgb(0.8, 0.3, 1, 0.25), rgb(1, 0.5, 0.3, 0.3),
                                                        rgb(0.3, 1, 0.7, 0.25), rgb(0.3, 0.5, 1, 0.35)}),
                                             centre,
                                             -pi / 2,
                                             3 * pi / 2});
    plate.children.push_back(band);
    tree.layers.push_back(plate);

    for (int g = 0; g < 3; ++g) {
        GroupLayer glow;
        glow.key = "ring-glow-" + std::to_string(g);
        glow.blurRadius = 14;
        glow.blendMode = BlendMode::plusLighter;
        glow.children.push_back(toolkitFilled(Path::circle({0, 0}, 46), rgb(g == 0 ? 0.9 : 0.3, g == 1 ? 0.8 : 0.4, g == 2 ? 1 : 0.6, 0.55)));
        const double angle = t * 0.9 + g * 2 * pi / 3;
        glow.transform = AffineTransform::translation(centre.x + 150 * std::cos(angle), centre.y + 150 * std::sin(angle));
        glow.opacity = 0.6 + 0.4 * std::sin(t * 2 + g);
        tree.layers.push_back(glow);
    }

    const double radii[] = {112, 166, 220};
    int index = 0;
    for (int orbit = 0; orbit < 3; ++orbit) {
        for (int i = 0; i < 12; ++i, ++index) {
            GroupLayer seat;
            seat.key = "ring-seat-" + std::to_string(index);
            const double hue = double(index) / 36;
            const Rgba top = rgb(0.55 + 0.45 * std::sin(hue * 2 * pi), 0.55 + 0.45 * std::sin(hue * 2 * pi + 2),
                                 0.55 + 0.45 * std::sin(hue * 2 * pi + 4));
            ShapeLayer body = toolkitFilled(Path::circle({0, 0}, 21),
                                     LinearGradient{{{0, top}, {1, rgb(top.red * 0.35, top.green * 0.35, top.blue * 0.35)}},
                                                    {0, -21},
                                                    {0, 21}});
            body.stroke = Stroke{.paint = rgb(1, 1, 1, 0.35), .width = 1};
            seat.children.push_back(body);
            seat.children.push_back(toolkitFilled(Path::circle({0, -6}, 9),
                                           RadialGradient{evenStops({rgb(1, 1, 1, 0.5), rgb(1, 1, 1, 0)}), {0, -6}, 0, 9}));
            seat.children.push_back(label("Slot " + std::to_string(index + 1), {0, 31}, 9));
            const double angle = -pi / 2 + (i + orbit * 0.5) * 2 * pi / 12;
            const double pulse = 0.5 + 0.5 * std::sin(t * 3 - index * 0.3);
            seat.transform = AffineTransform::scaling(0.88 + 0.12 * pulse)
                                 .then(AffineTransform::translation(centre.x + radii[orbit] * std::cos(angle),
                                                                    centre.y + radii[orbit] * std::sin(angle)));
            seat.opacity = 0.55 + 0.45 * pulse;
            tree.layers.push_back(seat);
        }
    }
    return tree;
}

void addToolkitScenes(SceneRegistry& registry)
{
    registry.add({"toolkit-test", "gradients, blur, plusLighter, text and a colour function", 2, 1, toolkitTestCard});
    registry.add({"toolkit-ring-sample", "the ring-like tree the renderer benchmarks draw", 2, 0.4, ringSampleTree});
}

} // namespace vorn
