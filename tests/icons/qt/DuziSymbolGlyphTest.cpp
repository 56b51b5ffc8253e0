#include "icons/qt/DuziSymbolGlyph.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "icons/DuziIconLibrary.h"
#include "icons/DuziSystemSymbols.h"
#include "model/DuziActionKind.h"
#include "model/DuziIdentity.h"
#include "icons/qt/DuziLibraryIconPieces.h"
#include "icons/qt/DuziZararIruzGlyph.h"
#include "toolkit/render/QtPaint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Kind = DuziSymbolGlyphFrame::Kind;

TEST(DuziSymbolGlyph, FramesEveryKindOfName)
{
    // For size 16 a library icon gets a side of 20.8, which is 1.3 × 16. Its weight is 1.75 when
    // regular is set and 2 otherwise, as the two lc.zap rows show. A side of 0 marks a name that
    // nothing can draw.
    const struct {
        const char* name;
        bool regular;
        Kind kind;
        const char* drawn;
        double side, weight;
    } cases[] = {
        {"circle.grid.cross.fill", true, Kind::vornMark, "", 20.8, 0},
        {"adobe.mark", true, Kind::adobeMark, "", 23.3544, 0},
        {"vorn.zarariruz", true, Kind::zararIruz, "", 20, 0},
        {"lc.duzi-halo", true, Kind::designGlyph, "lc.duzi-halo", 22.6909, 2},
        {"lc.zap", true, Kind::libraryIcon, "lc.zap", 20.8, 1.75},
        {"lc.zap", false, Kind::libraryIcon, "lc.zap", 20.8, 2},
        {"folder.fill", true, Kind::libraryIcon, "lc.folder", 20.8, 1.75},
        {"lc.no-such-icon", true, Kind::libraryIcon, "lc.no-such-icon", 20.8, 1.75}, // an empty square
        {"duzi-halo", true, Kind::systemSymbol, "", 0, 0},           // no prefix: a system name nobody draws
        {"Adobe.mark", true, Kind::systemSymbol, "", 0, 0},          // marks match exactly
        {"folder", true, Kind::systemSymbol, "lc.folder", 20.8, 1.75}, // the stand-in, not the alias
        {"gearshape", false, Kind::systemSymbol, "lc.settings", 20.8, 2},
    };
    for (const auto& c : cases) {
        const DuziSymbolGlyphFrame frame = symbolGlyphFrame(c.name, 16, c.regular);
        EXPECT_EQ(frame.kind, c.kind) << c.name;
        EXPECT_EQ(frame.drawn, c.drawn) << c.name;
        // The sides are compared with a tolerance because values such as 23.3544 are rounded in
        // the table; the weights can be represented exactly and are compared directly.
        EXPECT_NEAR(frame.side, c.side, 1e-3) << c.name;
        EXPECT_EQ(frame.weight, c.weight) << c.name;
    }
}

TEST(DuziSymbolGlyph, StandInsNameOnlyLibraryIcons)
{
    for (const std::string& name : DuziSystemSymbols::knownNames()) {
        const auto standIn = DuziSystemSymbols::standIn(name);
        ASSERT_TRUE(standIn) << name;
        EXPECT_TRUE(DuziIconLibrary::path(*standIn)) << name << " → " << *standIn;
    }
    // The symbols of the program's own tables draw something: every kind's default and picker symbols,
    // the ring identity symbols, and the names the settings pages pass.
    std::vector<std::string> used;
    // The bound is written by hand. Kinds are cast from 0 to 9, so a kind numbered 10 or above is
    // not checked until the bound is raised.
    for (int kind = 0; kind < 10; ++kind) {
        used.emplace_back(defaultIconSymbol(static_cast<DuziActionKind>(kind)));
        used.emplace_back(pickerSymbol(static_cast<DuziActionKind>(kind)));
    }
    const auto choices = duziSymbolChoices({});
    used.insert(used.end(), choices.begin(), choices.end());
    // A frame with side 0 is what an unknown system name gets, so a positive side shows that the
    // name resolved to something.
    for (const std::string& name : used) EXPECT_GT(symbolGlyphFrame(name, 16, true).side, 0) << name;
    for (const char* name : {"gearshape", "trash", "keyboard", "magnifyingglass", "speaker.wave.2.fill", "play.fill",
                             "doc.on.doc", "square.and.arrow.up", "arrow.uturn.backward", "camera.fill"})
        EXPECT_TRUE(DuziSystemSymbols::standIn(name)) << name;
}

// The symbol sheet offers every ring symbol choice as a tile: each must leave ink in its tile, drawn
// as the program draws them (with the designs' marks).
TEST(DuziSymbolGlyph, EveryOfferedSymbolDrawsInk)
{
    // One kit serves the whole loop and is handed over by pointer; the other painting tests pass
    // nullptr and so use names that need no marks.
    DuziDesignKit marks;
    std::vector<std::string> blank;
    QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
    for (const std::string& name : DuziIconLibrary::ringSymbolChoices()) {
        // The image is shared by all the names, so it is cleared first; otherwise the ink of one
        // symbol would hide that the next is blank.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const bool drawn = paintSymbolGlyph(painter, QString::fromStdString(name), QRectF(9, 9, 18, 18), Qt::white, &marks);
        // Painting has to be finished before the pixels are read below.
        painter.end();
        int inked = 0;
        // A pixel counts as ink above alpha 64, about a quarter opaque, so faint edge smoothing
        // alone does not pass for a drawing.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 64;
        // Some pictures are a dot: a few pixels are enough, none is a blank tile.
        if (!drawn || inked < 2) blank.push_back(name);
    }
    std::string named;
    // At most ten names are listed to keep the message readable; the full count is printed beside
    // them.
    for (std::size_t i = 0; i < std::min<std::size_t>(blank.size(), 10); ++i) named += " " + blank[i];
    EXPECT_TRUE(blank.empty()) << blank.size() << " blank:" << named;
}

TEST(DuziSymbolGlyph, ZararIruzMarkSitsInItsCentredSquare)
{
    // The keyboard's frame (a 20 × 16 rounded rect at 2, 4) lands at 3.58 … 20.38 × 8.16 … 21.6 of the
    // 24-unit square, its 1.9-unit line half outside that.
    const auto expectKeyboard = [](double w, double h, double x0) {
        // Points per unit of the 24-unit square, which is fitted to the shorter side: 40 / 24 =
        // 1.667 at 40 × 40, and 30 / 24 = 1.25 at 60 × 30.
        const double k = std::min(w, h) / 24;
        const QRectF box = toQPainterPath(DuziZararIruzGlyph::keyboard().path(w, h)).boundingRect();
        // The line is centred on the outline, so half of its 1.9 units, 0.95, is added on each
        // side. At 40 × 40 the left edge is 1.667 × 2.63 = 4.38; at 60 × 30 it is 15 + 1.25 × 2.63
        // = 18.29.
        EXPECT_NEAR(box.left(), x0 + k * (3.58 - 0.95), 0.02);
        EXPECT_NEAR(box.right(), x0 + k * (20.38 + 0.95), 0.02);
        EXPECT_NEAR(box.top(), (h - std::min(w, h)) / 2 + k * (8.16 - 0.95), 0.02);
        EXPECT_NEAR(box.bottom(), (h - std::min(w, h)) / 2 + k * (21.6 + 0.95), 0.02);
    };
    expectKeyboard(40, 40, 0);
    // A wide box leaves (60 − 30) / 2 = 15 points on either side of the square, and nothing above
    // or below it.
    expectKeyboard(60, 30, 15);
    // The sparkle's centre at (18.2, 4.2); its line 1.6 units, so 2.67 points at 40 × 40.
    const QRectF sparkle = toQPainterPath(DuziZararIruzGlyph::sparkle().path(40, 40)).boundingRect();
    // The expected centre is 18.2 × 40 / 24 = 30.33 across and 4.2 × 40 / 24 = 7 down.
    EXPECT_NEAR(sparkle.center().x(), 18.2 * 40 / 24, 0.1);
    EXPECT_NEAR(sparkle.center().y(), 4.2 * 40 / 24, 0.1);
    // An empty box has to give an empty path, not one with collapsed points.
    EXPECT_TRUE(DuziZararIruzGlyph::keyboard().path(0, 0).isEmpty());
    EXPECT_TRUE(DuziZararIruzStroke{}.path(40, 40).isEmpty()); // an icon the set lacks draws nothing
}

TEST(DuziSymbolGlyph, PaintsIntoTheSettingsKitsBox)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    EXPECT_TRUE(paintSymbolGlyph(painter, "folder.fill", QRectF(4, 4, 32, 32), Qt::white, nullptr));
    // An unknown name is reported through the return value, which lets a caller choose something
    // else to show.
    EXPECT_FALSE(paintSymbolGlyph(painter, "no.such.symbol", QRectF(4, 4, 32, 32), Qt::white, nullptr));
    painter.end();
    int inked = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The box runs from 4 to 36 with the far edge excluded, so pixels 4 to 35 belong to
            // it.
            const bool in = x >= 4 && x < 36 && y >= 4 && y < 36;
            (in ? inked : outside) += qAlpha(image.pixel(x, y)) > 128;
        }
    // 80 of the box's 1024 pixels is a low bar: it tells a drawn folder from a blank, while the
    // check below does the strict part.
    EXPECT_GT(inked, 80);
    EXPECT_EQ(outside, 0);
}

// The settings pages paint symbols inside widgets: the painter arrives moved to the widget, scaled
// (a zoomed preview, a high-density screen) or both. Ink lands inside the box wherever it maps to.
TEST(DuziSymbolGlyph, PaintsUnderTheCallersTransform)
{
    // One way in which a caller may have set up the painter before the glyph is painted.
    struct Case {
        const char* what;
        QTransform world;
        double pixelRatio;
    };
    const Case cases[] = {
        {"plain", QTransform(), 1},
        {"moved", QTransform::fromTranslate(30, 20), 1},
        {"scaled", QTransform::fromScale(2, 2), 1},
        {"moved and scaled", QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(12, 40), 1},
        {"dense screen", QTransform::fromTranslate(10, 10), 2},
    };
    const QRectF box(6, 8, 20, 20);
    for (const char* name : {"wand.and.sparkles", "briefcase", "folder.fill", "gearshape"})
        for (const Case& c : cases) {
            QImage image(QSize(160, 160) * c.pixelRatio, QImage::Format_ARGB32_Premultiplied);
            // The painter then works in logical units: at ratio 2 the image has 320 pixels a side
            // but still measures 160 units.
            image.setDevicePixelRatio(c.pixelRatio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The glyph code has to add its own moves and scaling to this transform. Replacing it
            // would put the ink at the untransformed box, and the count outside would show that.
            painter.setWorldTransform(c.world);
            EXPECT_TRUE(paintSymbolGlyph(painter, name, box, Qt::white, nullptr)) << name << ", " << c.what;
            painter.end();
            // The caller's transform is applied first and the pixel ratio after it. For the dense
            // screen the box at (6, 8) moves to (16, 18) and doubles to (32, 36) with a size of 40
            // × 40 pixels; for the moved and scaled case it lands at (21, 52) with 30 × 30.
            const QRect inBox = (c.world * QTransform::fromScale(c.pixelRatio, c.pixelRatio)).mapRect(box).toAlignedRect();
            // The box is widened by one pixel on each side for the count, because smoothing and
            // rounding may spill slightly past the edge.
            int inked = 0, outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    (inBox.adjusted(-1, -1, 1, 1).contains(x, y) ? inked : outside) += qAlpha(image.pixel(x, y)) > 128;
            // A twentieth of the box must be inked, so the demand grows with the scale: more than
            // 80 pixels for a box of 40 × 40.
            EXPECT_GT(inked, inBox.width() * inBox.height() / 20) << name << ", " << c.what;
            EXPECT_EQ(outside, 0) << name << ", " << c.what;
        }
}

// The same symbols reached through DuziLibraryIconPieces, which hands out layers and images
// instead of painting.
TEST(DuziSymbolGlyph, FillsTheRingsIconSeam)
{
    const DuziLibraryIconPieces pieces;
    EXPECT_EQ(pieces.replacementName("safari.fill"), "lc.globe");
    // A name without a replacement comes back unchanged.
    EXPECT_EQ(pieces.replacementName("globe"), "globe");
    EXPECT_FALSE(pieces.systemSymbol("no.such.symbol", 17, {0, 0, 36, 36}, {1, 1, 1, 1}));
    EXPECT_TRUE(pieces.systemSymbol("gearshape", 17, {0, 0, 36, 36}, {1, 1, 1, 1}));
    const auto image = pieces.systemSymbolImage("gearshape");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isValid());
    EXPECT_FALSE(pieces.systemSymbolImage("no.such.symbol"));
    // A wholly transparent picture of 31 × 31 pixels, 4 bytes each, holds nothing to trace.
    EXPECT_FALSE(pieces.traceIconMark(std::vector<std::uint8_t>(31 * 31 * 4, 0), 31));
    // A default Layer stands for nothing drawn, so differing from it is enough here; the shape
    // itself is checked elsewhere.
    EXPECT_NE(pieces.keyboardLockMark({0, 0, 40, 40}, {1, 1, 1, 1}), Layer{});
    EXPECT_NE(pieces.libraryIcon("lc.duzi-dial", 2, {0, 0, 40, 40}, {1, 1, 1, 1}), Layer{});
}

} // namespace
} // namespace vorn
