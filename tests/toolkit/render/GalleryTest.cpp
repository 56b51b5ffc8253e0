#include "RenderProbes.h"
#include "SceneRegistry.h"
#include "ToolkitScenes.h"
#include "toolkit/render/LayerRenderer.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using probes::at;

TEST(Gallery, RegistryRefusesTakenAndMalformedNames)
{
    SceneRegistry registry = SceneRegistry::standard();
    ASSERT_NE(registry.find("toolkit-test"), nullptr);
    EXPECT_FALSE(registry.add({"toolkit-test", "again", 1, 0, toolkitTestCard}));
    EXPECT_FALSE(registry.add({"Bad Name", "", 1, 0, toolkitTestCard}));
    EXPECT_FALSE(registry.add({"../escape", "", 1, 0, toolkitTestCard}));
    EXPECT_FALSE(registry.add({"no-builder", "", 1, 0, nullptr}));
    EXPECT_TRUE(registry.add({"extra-1", "", 1, 0, toolkitTestCard}));
}

TEST(Gallery, TestCardShowsEachKindOfDrawing)
{
    // Probes in points (scale 1): tile origins (10,10) (190,10) (370,10) / (10,200) (190,200) (370,200).
    LayerRenderer renderer;
    const QImage image = renderer.renderImage(toolkitTestCard(1), 1);
    // Angular: red just clockwise of three o'clock, yellow at six, blue at twelve.
    EXPECT_GT(at(image, 370 + 80 + 45, 10 + 70 + 3).red, 0.9);
    const Rgba six = at(image, 370 + 80, 10 + 70 + 45);
    EXPECT_GT(six.red, 0.8);
    EXPECT_GT(six.green, 0.7);
    EXPECT_GT(at(image, 370 + 80, 10 + 70 - 45).blue, 0.8);
    // plusLighter: red, green and blue add to white where all three overlap.
    const Rgba centre = at(image, 190 + 80, 200 + 72);
    EXPECT_GT(centre.red + centre.green + centre.blue, 2.9);
    // Blur: glow beyond the sharp disc.
    EXPECT_GT(at(image, 10 + 80 + 22, 200 + 70).blue, 0.4);
    // Linear gradient: its first colour at the top left.
    EXPECT_GT(at(image, 21, 21).red, 0.9);
}

TEST(Gallery, ToolWritesThePngOfTheTestScene)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess tool;
    tool.start(QString::fromUtf8(VORN_BINARY_DIR) + "/tools/gallery/vorn-gallery", {"--out", out.path(), "toolkit-test"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QImage png(QDir(out.path()).filePath("toolkit-test.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(1080, 760)); // 540 × 380 points at scale 2

    QProcess unknown;
    unknown.start(QString::fromUtf8(VORN_BINARY_DIR) + "/tools/gallery/vorn-gallery", {"--out", out.path(), "no-such-scene"});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    EXPECT_NE(unknown.exitCode(), 0);
    EXPECT_TRUE(unknown.readAllStandardError().contains("no scene"));
}
