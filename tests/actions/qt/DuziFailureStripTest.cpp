// The failure strip's content on Qt's offscreen platform; the picture is kept under test-artifacts.
#include "actions/qt/DuziFailureStrip.h"
#include "TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

using namespace vorn;

namespace {

using vorn::test::application;

} // namespace

// Covers the three outcomes of fit in order: full size, the smaller size with the whole text, and
// the smaller size with a cut.
TEST(DuziFailureStrip, ALongMessageShrinksBeforeItIsCut)
{
    application();
    const DuziFailureStrip::Fit shortFit = DuziFailureStrip::fit(QStringLiteral("Could not open Mail"), 400);
    EXPECT_EQ(shortFit.size, 12);
    EXPECT_EQ(shortFit.text, QStringLiteral("Could not open Mail"));

    // Slightly too long at 12: fits at 10.2 without a cut.
    QString medium = QStringLiteral("Could not open");
    while (DuziFailureStrip::fit(medium, 400).size == 12) medium += QStringLiteral(" x");
    // The loop stopped at the first text too wide for size 12, so it is at most one " x" over the
    // limit, and the 15 percent reduction makes room for that.
    const auto shrunk = DuziFailureStrip::fit(medium, 400);
    EXPECT_DOUBLE_EQ(shrunk.size, 12 * 0.85);
    EXPECT_EQ(shrunk.text, medium);

    // To fit uncut, 300 letters in a width of 400 would have to be about 1.3 wide each, far below
    // a "w" at 10.2.
    const QString longMessage(300, QChar('w'));
    const auto cut = DuziFailureStrip::fit(longMessage, 400);
    EXPECT_DOUBLE_EQ(cut.size, 12 * 0.85);
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026)));
}

TEST(DuziFailureStrip, TheRowShowsTheAmberSymbolAndWhiteText)
{
    application();
    const QImage strip = DuziFailureStrip::render(QStringLiteral("The shortcut \u201CBackup\u201D failed"), 400, 36, 2).toImage();
    const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "actions";
    std::filesystem::create_directories(dir);
    QImage shown(strip.size(), QImage::Format_ARGB32_Premultiplied);
    // The painter works in logical units. If strip had ratio 2 and shown had 1, the strip would be
    // drawn at half size in the corner.
    shown.setDevicePixelRatio(strip.devicePixelRatio());
    shown.fill(QColor(30, 30, 30, 230)); // the strip window's own background
    QPainter painter(&shown);
    painter.drawImage(0, 0, strip);
    painter.end();
    shown.save(QString::fromStdString((dir / "failure-strip.png").string()));
    bool amber = false, white = false;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const QColor c = strip.pixelColor(x, y);
            // The strip is read without the painted background. The alpha limit skips soft glyph
            // edges, and the green range 161 to 199 keeps white from passing as amber.
            if (c.alpha() > 200 && c.red() > 240 && c.green() > 160 && c.green() < 200 && c.blue() < 100) amber = true;
            if (c.alpha() > 200 && c.red() > 240 && c.green() > 240 && c.blue() > 240) white = true;
        }
    EXPECT_TRUE(amber);
    EXPECT_TRUE(white);
}
