// The ring's glyphs, hubs, close glyphs and captions drawn offscreen with the designs' kit and the
// fixture icon theme. Every picture is kept under test-artifacts/glyphs for review by eye; pixel probes
// check what each scene is about.
#include "GlyphSceneSupport.h"

#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziGlyphLayers.h"
#include "duzi/view/DuziSeatHoverSteps.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "toolkit/render/LayerRenderer.h"
#include "NeighbourhoodBound.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#undef slots

using namespace vorn;
using namespace vorn::test;

namespace {

DuziAction slotOf(DuziActionKind kind, const std::string& title, DuziIcon icon, const std::string& target = {})
{
    DuziAction slot = DuziAction::empty();
    slot.kind = kind;
    slot.title = title;
    slot.icon = std::move(icon);
    slot.target = target;
    return slot;
}

// One slot of every icon kind.
DuziGroup kindsRing()
{
    const std::string apps = iconFixtures() + "/applications/";
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Work";
    DuziLayer layer;
    layer.slots = {
        slotOf(DuziActionKind::app, "Editor", DuziIcon::file(apps + "vorn-test-editor.desktop"), apps + "vorn-test-editor.desktop"),
        slotOf(DuziActionKind::file, "Poster", DuziIcon::image(picturePng())),
        slotOf(DuziActionKind::app, "Player", DuziIcon::flat(apps + "vorn-test-player.desktop"), apps + "vorn-test-player.desktop"),
        slotOf(DuziActionKind::file, "Projects", DuziIcon::symbol("folder.fill")),
        slotOf(DuziActionKind::link, "Star", DuziIcon::symbol("star.fill")),
        slotOf(DuziActionKind::group, "More", DuziIcon::symbol("circle.grid.cross.fill")),
        slotOf(DuziActionKind::text, "Reply", DuziIcon::symbol("lc.text-quote"), "On my way"),
        DuziAction::empty(),
    };
    group.layers.push_back(layer);
    return group;
}

struct Scene {
    FakeScheduler scheduler{10};
    DuziDesignKit kit;
    std::unique_ptr<DuziViewWidget> widget;
    LayerRenderer renderer;

    Scene()
    {
        useFixtureTheme();
        DuziIconCaches& caches = DuziIconCaches::shared();
        caches.setSource(std::make_shared<DuziQtIconSource>());
        caches.setPieces(std::make_shared<OpaqueTracer>());
        caches.setMarkFolder(std::nullopt);
        caches.purgeIconCaches();
        widget = std::make_unique<DuziViewWidget>(DuziViewServices{scheduler, kit});
    }
    void show(const DuziView& view, DuziColourScheme scheme = DuziColourScheme::dark)
    {
        widget->setColourScheme(scheme);
        widget->setView(view);
        DuziViewHandlers::appear(widget->viewState());
        scheduler.advance(3);
    }
    QImage render(double scale = 2)
    {
        const DuziViewFrame& frame = widget->buildFrame();
        scheduler.advance(1); // let hover levels settle
        const DuziViewFrame& settled = widget->buildFrame();
        (void)frame;
        QImage image(static_cast<int>(settled.tree.size.x * scale), static_cast<int>(settled.tree.size.y * scale),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(58, 62, 72));
        QImage drawn = renderer.renderImage(settled.tree, scale);
        drawn.setDevicePixelRatio(1);
        QPainter painter(&image);
        painter.drawImage(0, 0, drawn);
        return image;
    }
    static void save(const QImage& image, const std::string& name)
    {
        image.save(QString::fromStdString((artifacts("glyphs") / (name + ".png")).string()));
    }
};

DuziConfiguration configFor(const DuziGroup& group, DuziThemeKind design)
{
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(design);
    config.iconColour = DuziIconColour::original;
    config.usesAppIcons = true;
    config.motion.enabled = false;
    return config;
}

QImage sideBySide(const std::vector<QImage>& images)
{
    int width = 0, height = 0;
    for (const QImage& i : images) {
        width += i.width();
        height = std::max(height, i.height());
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    int x = 0;
    for (const QImage& i : images) {
        painter.drawImage(x, 0, i);
        x += i.width();
    }
    return out;
}

void click(QWidget* widget, Vec2 point)
{
    const QPointF local(point.x, point.y);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void typeKey(QWidget* widget, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) typeKey(widget, c.unicode() == ' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
}

QColor at(const QImage& image, Vec2 point, double scale = 2)
{
    return image.pixelColor(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
}

} // namespace

TEST(DuziGlyphScenes, EveryIconKindShowsOnTheRing)
{
    Scene scene;
    const DuziGroup group = kindsRing();
    scene.show(DuziView::live(group, configFor(group, DuziThemeKind::original), std::nullopt));
    const QImage image = scene.render();
    Scene::save(image, "glyphs-kinds");
    const DuziViewContext c = DuziViewContext::make(*scene.widget->viewState().view(), scene.widget->viewState(), scene.scheduler.now());
    const auto seat = [&](int slot) {
        const DuziPoint p = DuziGeometry::point(c.geometry.seatPolar(0, slot, 8, false));
        return Vec2{c.centre().x + p.x, c.centre().y + p.y};
    };
    const QColor editor = at(image, {seat(0).x + 4, seat(0).y + 4});
    EXPECT_GT(editor.red(), 180) << "the editor's orange theme icon";
    EXPECT_LT(editor.blue(), 120);
    const QColor poster = at(image, {seat(1).x, seat(1).y - 2});
    EXPECT_GT(poster.red(), 180) << "the picture's red half";
    const QColor player = at(image, {seat(2).x + 3, seat(2).y - 3});
    EXPECT_GT(player.blue(), 150) << "the player's traced mark in its own blue";
}

// A lift too small to draw leaves the glyph within half a pixel (at two pixels a point) of the glyph
// drawn at its exact lift: each pixel of the exact drawing lies within the range of the unlifted pixels
// around it (within four levels), for every icon kind, lit and at rest, on the original glow's press and
// the standard lift.
TEST(DuziGlyphScenes, AnUnliftedGlyphStaysWithinHalfAPixelOfItsExactLift)
{
    Scene scene;
    const DuziGroup group = kindsRing();
    scene.show(DuziView::live(group, configFor(group, DuziThemeKind::original), std::nullopt));
    const DuziViewContext c = DuziViewContext::make(*scene.widget->viewState().view(), scene.widget->viewState(), scene.scheduler.now());
    DuziIconCaches& caches = DuziIconCaches::shared();
    const auto drawn = [](const Layer& content, double lift) {
        GroupLayer placed;
        placed.transform = AffineTransform::scaling(lift).then(AffineTransform::translation(60, 60));
        placed.children.push_back(content);
        LayerTree tree;
        tree.size = {120, 120};
        tree.layers.push_back(std::move(placed));
        return LayerRenderer().renderImage(tree, 2);
    };
    int snapped = 0, kept = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const DuziAction& action = group.layers[0].slots[static_cast<std::size_t>(slot)];
        for (const bool pressed : {true, false})
            for (const bool hovered : {false, true}) {
                DuziSlotGlyph glyph = DuziGlyphLayers::glyphFor(c, {0, slot}, action);
                glyph.pressed = pressed;
                glyph.isHovered = hovered;
                const Layer content = glyph.content(caches, c.pieces());
                const QImage unlifted = drawn(content, 1);
                for (const double lift : {0.998, 0.995, 0.992, 0.99, 0.988, 0.985, 1.004, 1.008, 1.012}) {
                    const double shown = DuziGlyphLayers::shownLift(lift, glyph);
                    if (shown != 1) {
                        EXPECT_EQ(shown, lift);
                        ++kept;
                        continue;
                    }
                    ++snapped;
                    const QImage exact = drawn(content, lift);
                    const auto [outside, worst] = test::outsideNeighbourhood(exact, unlifted, 4);
                    EXPECT_EQ(outside, 0) << action.title << (pressed ? " pressed" : "") << (hovered ? " lit" : "") << " at lift "
                                          << lift << ", " << worst << " levels outside";
                }
            }
    }
    EXPECT_GT(snapped, 0);
    EXPECT_GT(kept, 0) << "a lift that moves the icon's corners by more than the snap is drawn";
}

// A settling lift drawn on its grid: every corner of the icon's box (where the lift moves a point
// farthest) lies within a quarter pixel (at two pixels a point) of where the exact lift puts it, and the
// drawn glyph within its exact drawing's neighbourhood; a text slot keeps its exact lift, rest and the full
// lift are exact, and a settle of half a second shows only as many lifts as the grid has points on its way.
TEST(DuziGlyphScenes, ASettlingLiftOnItsGridStaysWithinAQuarterPixelOfItsExactLift)
{
    Scene scene;
    const DuziGroup group = kindsRing();
    scene.show(DuziView::live(group, configFor(group, DuziThemeKind::original), std::nullopt));
    const DuziViewContext c = DuziViewContext::make(*scene.widget->viewState().view(), scene.widget->viewState(), scene.scheduler.now());
    DuziIconCaches& caches = DuziIconCaches::shared();
    const auto transform = [](double scale, double drop) {
        return AffineTransform::scaling(scale).then(AffineTransform::translation(60, 60 + drop));
    };
    const auto drawn = [](const Layer& content, const AffineTransform& at) {
        GroupLayer placed;
        placed.transform = at;
        placed.children.push_back(content);
        LayerTree tree;
        tree.size = {120, 120};
        tree.layers.push_back(std::move(placed));
        return LayerRenderer().renderImage(tree, 2);
    };
    int stepped = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const DuziAction& action = group.layers[0].slots[static_cast<std::size_t>(slot)];
        for (const bool pressed : {true, false})
            for (const bool hovered : {false, true}) {
                DuziSlotGlyph glyph = DuziGlyphLayers::glyphFor(c, {0, slot}, action);
                glyph.lifts = true; // as where motion is on
                glyph.pressed = pressed;
                glyph.isHovered = hovered;
                const std::string name = action.title + (pressed ? " pressed" : "") + (hovered ? " lit" : "");
                const double grow = glyph.liftScale() - 1, drop = glyph.liftDrop();
                const double half = 0.6 * glyph.iconSide();
                const Layer content = glyph.content(caches, c.pieces());
                for (const double lifted : {0.0, 0.013, 0.04, 0.09, 0.16, 0.23, 0.37, 0.58, 0.81, 0.97, 1.0}) {
                    const DuziGlyphLayers::Lift shown = DuziGlyphLayers::shownLift(glyph, lifted);
                    const double exactScale = DuziGlyphLayers::shownLift(1 + grow * lifted, glyph);
                    if (glyph.revealedText() || lifted == 0 || lifted == 1) {
                        EXPECT_EQ(shown, (DuziGlyphLayers::Lift{exactScale, drop * lifted, 0, true})) << name << " at " << lifted;
                        continue;
                    }
                    ++stepped;
                    EXPECT_FALSE(shown.exact) << name << " at " << lifted;
                    // Where the size is left out, it is left out of the exact drawing too.
                    const AffineTransform exact = transform(exactScale, drop * lifted);
                    const AffineTransform grid = transform(shown.scale, shown.drop);
                    for (const Vec2 corner : {Vec2{-half, -half}, Vec2{half, -half}, Vec2{-half, half}, Vec2{half, half}}) {
                        const Vec2 a = exact.map(corner), b = grid.map(corner);
                        EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), DuziSeatHoverSteps::ringShrinkStep / 2 + 1e-9)
                            << name << " at " << lifted;
                    }
                    const auto [outside, worst] = test::outsideNeighbourhood(drawn(content, exact), drawn(content, grid), 4);
                    EXPECT_EQ(outside, 0) << name << " at " << lifted << ", " << worst << " levels outside";
                }
                if (glyph.revealedText()) continue;
                // Half a second at 120 Hz easing from 0.3 to rest: neighbouring frames share their grid point,
                // so the glyph changes only as often as the grid has points on the way (and once more
                // where its size starts to be left out).
                const double reach = std::hypot(half * std::abs(grow), half * std::abs(grow) + std::abs(drop));
                std::vector<DuziGlyphLayers::Lift> lifts;
                for (int frame = 1; frame < 60; ++frame) {
                    const double t = frame / 60.0;
                    const DuziGlyphLayers::Lift lift = DuziGlyphLayers::shownLift(glyph, 0.3 * (1 - t) * (1 - t) * (1 - t));
                    if (lifts.empty() || !(lifts.back() == lift)) lifts.push_back(lift);
                }
                EXPECT_LE(static_cast<double>(lifts.size()), std::ceil(0.3 * reach / DuziSeatHoverSteps::ringShrinkStep) + 2) << name;
            }
    }
    EXPECT_GT(stepped, 0);
}

namespace {

// The first group of `layers` (searched through groups) whose key holds `part`.
GroupLayer* keyedWith(std::vector<Layer>& layers, const std::string& part)
{
    for (Layer& layer : layers)
        if (auto* group = std::get_if<GroupLayer>(&layer.node)) {
            if (group->key.find(part) != std::string::npos) return group;
            if (GroupLayer* found = keyedWith(group->children, part)) return found;
        }
    return nullptr;
}

} // namespace

// A pointer sweeping round the ring, a seat a frame as fast as it goes, shows each glyph's settling lifts
// again on every round: those lifted pictures are kept and composited. The frame drawn with them lies
// within the neighbourhood of the frame drawn with each glyph resampled under its lift (within four
// levels): the kept picture lands at whole pixels, up to half a pixel from the resampled glyph.
TEST(DuziGlyphScenes, AGlyphsKeptLiftDrawsAsItsLiftedGlyph)
{
    Scene scene;
    const DuziGroup group = kindsRing();
    DuziConfiguration config = configFor(group, DuziThemeKind::original);
    config.motion = DuziMotionSettings::standard();
    config.appearance.symbolScale = 1.6; // large enough that the settling lifts resize the icons
    scene.show(DuziView::live(group, config, std::nullopt));
    int compared = 0;
    for (int frame = 0; frame < 8 * 6; ++frame) {
        DuziViewHandlers::update(scene.widget->viewState(), DuziView::live(group, config, DuziSlotIndex{0, frame % 8}));
        scene.scheduler.advance(1.0 / 60);
        LayerTree kept = scene.widget->buildFrame().tree;
        GroupLayer* lifted = keyedWith(kept.layers, "|lift|");
        if (!lifted) continue;
        ++compared;
        // The same glyph resampled under its lift where it is drawn, as when it is not kept.
        LayerTree plain = kept;
        GroupLayer* placed = keyedWith(plain.layers, lifted->key);
        ASSERT_EQ(placed->children.size(), 1u);
        GroupLayer lifting = std::get<GroupLayer>(placed->children.front().node);
        GroupLayer unkept;
        unkept.transform = lifting.transform.then(placed->transform);
        unkept.children = std::move(lifting.children);
        if (unkept.children.size() == 1)
            if (const GroupLayer* own = unkept.children.front().group(); own && own->transform == AffineTransform::identity()) {
                GroupLayer moved = *own;
                moved.transform = unkept.transform;
                unkept = std::move(moved);
            }
        unkept.opacity = placed->opacity;
        *placed = std::move(unkept);
        const QImage a = LayerRenderer().renderImage(plain, 2);
        const QImage b = LayerRenderer().renderImage(kept, 2);
        ASSERT_EQ(a.size(), b.size());
        const auto [outside, worst] = test::outsideNeighbourhood(a, b, 4);
        EXPECT_EQ(outside, 0) << "frame " << frame << ", " << worst << " levels outside";
    }
    EXPECT_GT(compared, 0) << "a sweep keeps lifted glyphs";
}

TEST(DuziGlyphScenes, HubsAtRestAndHoveredInEveryDesign)
{
    for (const std::string_view name : DuziCaseNames<DuziThemeKind>::names) {
        const DuziThemeKind design = *duziCaseNamed<DuziThemeKind>(name);
        std::vector<QImage> row;
        for (const auto scheme : {DuziColourScheme::dark, DuziColourScheme::light})
            for (const bool hovered : {false, true}) {
                Scene scene;
                const DuziGroup group = kindsRing();
                DuziView view = DuziView::live(group, configFor(group, design), std::nullopt);
                view.isCentreHovered = hovered;
                scene.show(view, scheme);
                QImage image = scene.render(1.5);
                row.push_back(image.copy(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2));
            }
        Scene::save(sideBySide(row), "hub-" + std::string(name));
        EXPECT_NE(row[0], row[1]) << name << ": hovering changes the hub (dark)";
        EXPECT_NE(row[2], row[3]) << name << ": hovering changes the hub (light)";
    }
}

TEST(DuziGlyphScenes, TheCaptionNamesTheHoveredSlotElseTheRingAfterItsTrail)
{
    std::vector<QImage> shots;
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::halo, DuziThemeKind::console}) {
        for (const bool hovered : {false, true}) {
            Scene scene;
            const DuziGroup group = kindsRing();
            DuziView view = DuziView::live(group, configFor(group, design), hovered ? std::optional(DuziSlotIndex{0, 0}) : std::nullopt);
            if (!hovered) view.trail = {"Main"};
            scene.show(view);
            const DuziViewFrame& frame = scene.widget->buildFrame();
            ASSERT_TRUE(frame.caption);
            shots.push_back(scene.render(1.5));
        }
    }
    Scene::save(sideBySide(shots), "caption-states");
    EXPECT_NE(shots[0], shots[1]);
}

TEST(DuziGlyphScenes, RenamingInThePreview)
{
    Scene scene;
    DuziGroup group = kindsRing();
    int renames = 0;
    std::string renamed;
    DuziView preview = DuziView::preview(group, configFor(group, DuziThemeKind::original));
    preview.onRename = [&](std::string name) {
        ++renames;
        renamed = std::move(name);
    };
    scene.show(preview);
    scene.widget->resize(static_cast<int>(scene.widget->buildFrame().tree.size.x), static_cast<int>(scene.widget->buildFrame().tree.size.y));
    scene.widget->show();
    QApplication::setActiveWindow(scene.widget.get());
    const DuziViewFrame& frame = scene.widget->buildFrame();
    ASSERT_TRUE(frame.caption && frame.caption->editable);
    bool labelled = false;
    for (const auto& e : frame.elements) labelled = labelled || e.label == DuziBrand::name + " name, Work";
    EXPECT_TRUE(labelled);

    // A click on the caption opens the field on the name, focused on the next turn.
    const Vec2 centre = frame.caption->frame.centre();
    click(scene.widget.get(), centre);
    QLineEdit* field = scene.widget->renameField();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text().toStdString(), "Work");
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->accessibleName().toStdString(), DuziBrand::name + " name");
    scene.save(scene.widget->grab().toImage(), "rename-field");

    // A 29th character is cut.
    field->selectAll();
    type(field, QString(29, QChar('x')));
    EXPECT_EQ(field->text().size(), 28);

    // Return with padded spaces renames once, trimmed.
    field->selectAll();
    type(field, "  Deep Work  ");
    typeKey(field, Qt::Key_Return);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(renamed, "Deep Work");
    EXPECT_FALSE(field->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(renames, 1) << "the focus loss after Return renames nothing more";

    // Unchanged, blank and Escape rename nothing.
    const auto reopen = [&] {
        click(scene.widget.get(), centre);
        QCoreApplication::processEvents();
    };
    reopen();
    typeKey(field, Qt::Key_Return);
    reopen();
    field->selectAll();
    type(field, "   ");
    typeKey(field, Qt::Key_Return);
    reopen();
    type(field, " Later");
    typeKey(field, Qt::Key_Escape);
    EXPECT_EQ(renames, 1);

    // Focus lost after the field had it renames.
    reopen();
    ASSERT_TRUE(field->hasFocus());
    field->selectAll();
    type(field, "Errands");
    field->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(renamed, "Errands");
}
