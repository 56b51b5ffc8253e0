// The update button's face drawn offscreen in both schemes; the pictures are kept under
// test-artifacts/updatesqt.

#include "updates/qt/VornUpdateFace.h"
#include "TestApplication.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace vorn {
namespace {

using vorn::test::application;

QImage frame(VornUpdateFace& face)
{
    QImage image(face.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    face.paintFrame(painter);
    return image;
}

int faceBrightness(QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3; }

TEST(VornUpdateFace, SchemesHoverAndStillness)
{
    application();
    QImage strip(400, 120, QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(128, 128, 128));
    QPainter canvas(&strip);
    int row = 0;
    for (const bool dark : {true, false}) {
        KitWidget window;
        window.environmentValues().dark = dark;
        auto* face = new VornUpdateFace(QStringLiteral("Update"), &window);
        double now = 1000;
        face->setClock([&now] { return now; });
        face->resize(face->sizeHint());
        // As wide as the title plus 18 on each side (and the shadow's room), 28 high plus the shadow's.
        EXPECT_EQ(face->sizeHint().height(), 28 + 14);
        const QImage rest = frame(*face);
        const QPoint body(face->width() / 2 - 30, 6 + 14);
        // Dark: a light capsule; light: a dark one.
        EXPECT_EQ(faceBrightness(rest.pixel(body)) > 128, dark) << std::hex << rest.pixel(body);
        face->setHover(1);
        const QImage hovered = frame(*face);
        EXPECT_NE(hovered, rest); // the wash, glow, dots, rim and shadow follow the hover
        // Time moves the streak; under reduced motion two moments look the same.
        now += 1;
        EXPECT_NE(frame(*face), hovered);
        face->setReduceMotion(true);
        const QImage still = frame(*face);
        now += 1.3;
        EXPECT_EQ(frame(*face), still);
        canvas.drawImage(10, 10 + row * 55, rest);
        canvas.drawImage(200, 10 + row * 55, hovered);
        ++row;
    }
    canvas.end();
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "updatesqt";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(strip.save(QString::fromStdString((folder / "update-face.png").string())));
}

TEST(VornUpdateFace, AFaceDrawnBeforeLooksLikeANewOneAfterEveryChange)
{
    // The still parts are kept between frames: after a new hover, title or scheme the face must look
    // as one that never drew before.
    application();
    double now = 1000;
    const auto fresh = [&](const QString& title, double hover, bool dark) {
        KitWidget window;
        window.environmentValues().dark = dark;
        auto* face = new VornUpdateFace(title, &window);
        face->setClock([&now] { return now; });
        face->setHover(hover);
        face->resize(face->sizeHint());
        return frame(*face);
    };
    KitWidget window;
    auto* face = new VornUpdateFace(QStringLiteral("Update"), &window);
    face->setClock([&now] { return now; });
    face->resize(face->sizeHint());
    window.environmentValues().dark = true;
    frame(*face);
    face->setHover(0.5);
    EXPECT_EQ(frame(*face), fresh(QStringLiteral("Update"), 0.5, true));
    now += 0.4;
    face->setTitle(QStringLiteral("Update to 2.4"));
    face->resize(face->sizeHint());
    EXPECT_EQ(frame(*face), fresh(QStringLiteral("Update to 2.4"), 0.5, true));
    window.environmentValues().dark = false;
    EXPECT_EQ(frame(*face), fresh(QStringLiteral("Update to 2.4"), 0.5, false));
}

} // namespace
} // namespace vorn
