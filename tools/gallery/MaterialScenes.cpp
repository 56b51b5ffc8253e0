#include "MaterialScenes.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziChromeCentre.h"
#include "duzi/designs/pieces/DuziChromeSeatHover.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziLiquidPlate.h"
#include "duzi/designs/pieces/DuziMetalEdgeLayer.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <numbers>

namespace vorn {

namespace {

constexpr std::uint64_t kPictureId = 0x6A11'E4E0'0000'0001ull;

// A desktop of bright shapes and text-like bars, `w` × `h` points at two pixels a point.
QImage picture(int w, int h)
{
    QImage image(2 * w, 2 * h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, image.width(), image.height());
    sky.setColorAt(0, QColor(30, 90, 170));
    sky.setColorAt(0.5, QColor(200, 90, 120));
    sky.setColorAt(1, QColor(250, 190, 60));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(0.08 * image.width(), 0.12 * image.height(), 0.5 * image.width(), 0.36 * image.height()), 16, 16);
    p.setBrush(QColor(40, 40, 50));
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(0.11 * image.width(), (0.16 + 0.05 * i) * image.height(), (0.2 + 0.04 * (i % 3)) * image.width(), 10));
    p.setBrush(QColor(40, 180, 90));
    p.drawEllipse(QPointF(0.72 * image.width(), 0.7 * image.height()), 0.16 * image.width(), 0.16 * image.width());
    return image;
}

std::shared_ptr<const PixelBuffer> buffer(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto out = std::make_shared<PixelBuffer>();
    out->width = rgba.width();
    out->height = rgba.height();
    out->bytes.assign(rgba.constBits(), rgba.constBits() + static_cast<std::size_t>(rgba.sizeInBytes()));
    return out;
}

Layer background(const std::shared_ptr<const PixelBuffer>& pixels, Vec2 size)
{
    return ImageLayer{pixels, kPictureId, Box{0, 0, size.x, size.y}, true};
}

// A ring of six slots in a glass kind and scheme, settled, over the picture.
LayerTree glassRing(DuziGlassKind glass, bool dark)
{
    static FakeScheduler scheduler;
    static DuziDesignKit kit;
    DuziViewState state(DuziViewServices{scheduler, kit});
    state.setColourScheme(dark ? DuziColourScheme::dark : DuziColourScheme::light);
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    DuziLayer layer;
    for (const char* title : {"Files", "Terminal", "Browser", "Mail", "Music", "Notes"}) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = title;
        layer.slots.push_back(slot);
    }
    group.layers.push_back(layer);
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(DuziThemeKind::original);
    config.appearance.palette = dark ? DuziPalette::dark : DuziPalette::light;
    config.appearance.liquidGlass = glass == DuziGlassKind::frost;
    config.appearance.trueLiquidGlass = glass == DuziGlassKind::liquid;
    config.motion.enabled = false;
    DuziView view = DuziView::live(group, config, DuziSlotIndex{0, 1});
    DuziViewHandlers::update(state, view);
    DuziViewHandlers::appear(state);
    DuziViewBody::build(state, scheduler.now());
    scheduler.advance(2);
    const Vec2 size = DuziViewBody::build(state, scheduler.now()).tree.size;
    const QImage image = picture(static_cast<int>(size.x), static_cast<int>(size.y));
    DuziDesignEnvironment environment;
    environment.materials = duziPrepareBackdrop(image, size);
    LayerTree tree = DuziViewBody::build(state, scheduler.now(), environment).tree;
    tree.layers.insert(tree.layers.begin(), background(buffer(image), size));
    tree.animating = false;
    tree.tickInterval.reset();
    return tree;
}

// Plates as the settings window and its preview draw them: frost and liquid, in the window and in the
// preview, dark and light, over the picture.
LayerTree windowSafe()
{
    const Vec2 size{520, 280};
    const QImage image = picture(520, 280);
    DuziDesignEnvironment environment;
    environment.materials = duziPrepareBackdrop(image, size);
    LayerTree tree;
    tree.size = size;
    tree.layers.push_back(background(buffer(image), size));
    int i = 0;
    for (const bool dark : {false, true})
        for (const auto& [kind, inWindow, preview] : {std::tuple{DuziGlassKind::frost, true, false}, std::tuple{DuziGlassKind::frost, false, true},
                                                       std::tuple{DuziGlassKind::liquid, true, false}, std::tuple{DuziGlassKind::liquid, false, true}}) {
            DuziLiquidPlate plate;
            const double x = 20 + 125 * (i % 4), y = dark ? 150 : 20;
            plate.shape = Path::roundedRect({x, y, 110, 110}, 26);
            plate.kind = kind;
            plate.isDark = dark;
            plate.glass = 0.4;
            plate.transparency = 0.3;
            plate.inWindow = inWindow;
            plate.isPreview = preview;
            plate.drawsEdge = true;
            environment.colourScheme = dark ? DuziColourScheme::dark : DuziColourScheme::light;
            tree.layers.push_back(duziLiquidPlateLayer(plate, environment));
            ++i;
        }
    return tree;
}

LayerTree metalEdges()
{
    LayerTree tree;
    tree.size = {540, 200};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 540, 200}), Fill(Rgba{0.1, 0.1, 0.12, 1}), std::nullopt});
    DuziMetalClock clock;
    for (int i = 0; i < 3; ++i) {
        const double canvas = 160;
        DuziDesignEnvironment environment;
        environment.mediaTime = 100 + i; // 0, 1 and 2 s after the first frame
        GroupLayer cell;
        cell.transform = AffineTransform::translation(20 + 180 * i, 20);
        for (const auto& [diameter, width, filled] : {std::tuple{150.0, 3.0, false}, std::tuple{100.0, 2.0, false}, std::tuple{46.0, 0.0, true}}) {
            DuziMetalEdge edge;
            edge.shape = Path::circle({canvas / 2, canvas / 2}, diameter / 2);
            edge.canvas = canvas;
            edge.fieldSize = 0.55 * canvas;
            edge.width = width;
            edge.filled = filled;
            edge.roundJoins = true;
            edge.exposure = 1.25f;
            edge.fringeAmount = 0.5f;
            cell.children.push_back(duziMetalEdgeDrawing(edge, environment, clock).layer);
        }
        tree.layers.push_back(std::move(cell));
    }
    return tree;
}

LayerTree chromeCentres(bool dark)
{
    LayerTree tree;
    tree.size = {480, 180};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 480, 180}), Fill(dark ? Rgba{0.12, 0.13, 0.15, 1} : Rgba{0.82, 0.84, 0.88, 1}), std::nullopt});
    const double radius = 50;
    int i = 0;
    for (const char* pose : {"rest", "hovered", "liquid"}) {
        DuziChromeCentre centre;
        centre.radius = radius;
        centre.scale = 1.4;
        centre.isDark = dark;
        centre.drawsOutline = true;
        centre.isHovered = std::string(pose) == "hovered";
        if (std::string(pose) != "liquid") centre.openingFill = dark ? Rgba{0, 0, 0, 1} : Rgba{0.93, 0.93, 0.93, 1};
        centre.openingDome = dark && std::string(pose) != "liquid";
        DuziDesignStore store;
        DuziDesignFrame frame;
        frame.store = &store;
        frame.environment.date = 800'000'000;
        frame.environment.time = 0;
        duziChromeCentre(centre, frame); // the hover starts here
        frame.environment.time = 1;
        GroupLayer cell;
        cell.transform = AffineTransform::translation(20 + 160 * i, 20);
        cell.children.push_back(duziChromeCentre(centre, frame).layer);
        tree.layers.push_back(std::move(cell));
        ++i;
    }
    return tree;
}

LayerTree chromeStar()
{
    LayerTree tree;
    tree.size = {180, 180};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 180, 180}), Fill(Rgba{0.15, 0.16, 0.18, 1}), std::nullopt});
    DuziChromeCentre star;
    star.radius = 50;
    star.drawsOutline = false;
    GroupLayer cell;
    cell.transform = AffineTransform::translation(20, 20);
    cell.children.push_back(duziChromeCentre(star, DuziDesignFrame{}).layer);
    tree.layers.push_back(std::move(cell));
    return tree;
}

LayerTree chromeSeatHover()
{
    LayerTree tree;
    const double side = 320;
    tree.size = {side, side};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.1, 0.1, 0.12, 1}), std::nullopt});
    const double pi = std::numbers::pi;
    for (int i = 0; i < 6; ++i) {
        DuziSlotShape slot;
        slot.kind = DuziSlotShape::Sector{6};
        slot.startAngle = -pi / 2 - pi / 6 + i * pi / 3 + 0.03;
        slot.endAngle = slot.startAngle + pi / 3 - 0.06;
        slot.innerRadius = 48;
        slot.outerRadius = 150;
        slot.followsCentre = i % 2 == 0;
        slot.centreRadius = slot.followsCentre ? 46 : 0;
        const Path path = duziSlotShapePath(slot, {0, 0, side, side});
        tree.layers.push_back(ShapeLayer{path, Fill(Rgba{0.22, 0.23, 0.26, 1}), std::nullopt});
        if (i < 2 || i == 4) tree.layers.push_back(duziChromeSeatHoverStack(slot, path, side, 1.5));
    }
    return tree;
}

void add(SceneRegistry& registry, std::string name, std::string summary, std::function<LayerTree()> build)
{
    GalleryScene scene;
    scene.name = std::move(name);
    scene.summary = std::move(summary);
    scene.build = [build = std::move(build)](double) { return build(); };
    registry.add(std::move(scene));
}

} // namespace

void addMaterialScenes(SceneRegistry& registry)
{
    for (const DuziGlassKind glass : {DuziGlassKind::none, DuziGlassKind::frost, DuziGlassKind::liquid})
        for (const bool dark : {false, true}) {
            const std::string kind = glass == DuziGlassKind::none ? "none" : glass == DuziGlassKind::frost ? "frost" : "liquid";
            add(registry, "glass-" + kind + "-" + (dark ? "dark" : "light"),
                "A ring in " + kind + " glass over a picture, " + (dark ? "dark" : "light"),
                [glass, dark] { return glassRing(glass, dark); });
        }
    add(registry, "glass-window-safe", "Frost and liquid plates in the settings window and its preview", windowSafe);
    add(registry, "metal-edges", "Liquid-metal rims and a filled pod at 0, 1 and 2 seconds", metalEdges);
    add(registry, "chrome-centre-light", "The chrome hub at rest, hovered and with liquid glass, light", [] { return chromeCentres(false); });
    add(registry, "chrome-centre-dark", "The chrome hub at rest, hovered and with liquid glass, dark", [] { return chromeCentres(true); });
    add(registry, "chrome-star", "The chrome star hub", chromeStar);
    add(registry, "chrome-seat-hover", "Hovered chrome seats, plain and along the bezel", chromeSeatHover);
}

} // namespace vorn
