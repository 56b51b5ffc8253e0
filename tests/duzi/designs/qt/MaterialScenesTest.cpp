// Renders the gallery's material scenes, keeps the pictures under the build's test-artifacts folder and
// checks that glass shows the picture behind the ring.
#include "MaterialScenes.h"
#include "SceneRegistry.h"

#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

using namespace vorn;

namespace {

QImage render(const std::string& name)
{
    SceneRegistry registry;
    addMaterialScenes(registry);
    const GalleryScene* scene = registry.find(name);
    if (!scene) return {};
    const QImage image = LayerRenderer().renderImage(scene->build(scene->time), scene->scale);
    const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "designs";
    std::filesystem::create_directories(dir);
    image.save(QString::fromStdString((dir / (name + ".png")).string()));
    return image;
}

TEST(MaterialScenes, EveryScenePaintsAndGlassShowsThePictureBehind)
{
    for (const char* name : {"glass-window-safe", "metal-edges", "chrome-centre-light", "chrome-centre-dark", "chrome-star",
                             "chrome-seat-hover"}) {
        const QImage image = render(name);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 100) << name;
    }
    for (const char* scheme : {"light", "dark"}) {
        const QImage none = render(std::string("glass-none-") + scheme);
        const QImage frost = render(std::string("glass-frost-") + scheme);
        const QImage liquid = render(std::string("glass-liquid-") + scheme);
        ASSERT_FALSE(none.isNull());
        ASSERT_EQ(frost.size(), none.size());
        // The lower-right seat lies over the green disc of the picture: glass lets it through.
        const QPoint seat(none.width() * 505 / 768, none.height() * 470 / 768);
        for (const QImage* glass : {&frost, &liquid}) {
            const QColor c = glass->pixelColor(seat);
            EXPECT_GT(c.green(), c.red() + 20) << scheme;
            EXPECT_GT(c.green(), c.blue() + 20) << scheme;
        }
    }
}

} // namespace
