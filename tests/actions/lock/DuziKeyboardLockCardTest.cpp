// The two cards drawn offscreen, in both schemes: what the user sees where the layout says, with
// a long product name wrapping inside the same width. The pictures are kept under test-artifacts/lock.
#include "actions/qt/DuziKeyboardLockCard.h"
#include "actions/qt/DuziZararIruzPermissionCard.h"
#include "model/DuziBrand.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace vorn {
namespace {

void ensureLockCardApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "lock-cards";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QImage drawn(KitWidget& card, bool dark, const char* file)
{
    KitEnvironmentValues values;
    values.dark = dark;
    card.setEnvironmentValues(values);
    const QImage image = card.grab().toImage();
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "lock";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / file).string()));
    return image;
}

int grey(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

TEST(DuziKeyboardLockCard, UnlockPillSwapsInkAndFillWithTheScheme)
{
    ensureLockCardApplication();
    DuziKeyboardLockCard card([] {});
    const auto& pill = card.layout().primaryButton;
    // Inside the capsule, right of the title and left of the arrow disc: the pill's fill.
    const QPoint fill(static_cast<int>(pill.x + 120), static_cast<int>(pill.y + 6));
    const QImage dark = drawn(card, true, "lock-card-offscreen-dark.png");
    const QImage light = drawn(card, false, "lock-card-offscreen-light.png");
    EXPECT_GT(grey(dark.pixel(fill)), 240);
    EXPECT_LT(grey(light.pixel(fill)), 15);
    // The card is 640 points wide with its margin, and the glass is lighter than black in dark.
    EXPECT_EQ(card.width(), 640);
    EXPECT_GT(grey(dark.pixel(static_cast<int>(card.layout().card.x + 40), static_cast<int>(card.layout().card.y + 60))), 15);
}

TEST(DuziKeyboardLockCard, TheGlassIsTheKitsFloatingGlassInBothSchemes)
{
    ensureLockCardApplication();
    for (const bool dark : {true, false}) {
        DuziKeyboardLockCard card([] {});
        const QImage image = drawn(card, dark, dark ? "lock-card-glass-dark.png" : "lock-card-glass-light.png");
        const DuziLockRect& glass = card.layout().card;
        // The kit's glass alone, on the same canvas (the colour the grab shows far from the glass).
        QImage reference(image.size(), QImage::Format_ARGB32_Premultiplied);
        reference.setDevicePixelRatio(image.devicePixelRatio());
        reference.fill(QColor::fromRgba(image.pixel(0, 0)));
        {
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            paintFloatingGlass(painter, QRectF(glass.x, glass.y, glass.width, glass.height), 38, VornBacking::behindWindow,
                               card.environment());
        }
        // Points inside the glass that no text, key or pill covers: beside the keyboard picture.
        const double ratio = image.devicePixelRatio();
        for (const QPointF point : {QPointF(glass.x + 18, glass.y + glass.height / 2), QPointF(glass.x + glass.width - 18, glass.y + 60)}) {
            const QPoint at((point * ratio).toPoint());
            EXPECT_NEAR(grey(image.pixel(at)), grey(reference.pixel(at)), 3) << (dark ? "dark" : "light") << " at " << at.x() << "," << at.y();
        }
        // Below the glass its shadow darkens the clear margin (where the canvas shows light enough).
        const QPoint shadow((QPointF(glass.x + glass.width / 2, glass.y + glass.height + 14) * ratio).toPoint());
        if (grey(image.pixel(0, 0)) > 40) EXPECT_LT(grey(image.pixel(shadow)), grey(image.pixel(0, 0)) - 10);
    }
}

TEST(DuziKeyboardLockCard, TheUnlockPillEasesIntoItsHoverAndBackOnlyInsideTheCapsule)
{
    ensureLockCardApplication();
    double now = 0;
    KitAnimator::setClock([&now] { return now; });
    DuziKeyboardLockCard card([] {});
    const auto& pill = card.layout().primaryButton;
    const auto move = [&card](QPointF to) {
        QMouseEvent event(QEvent::MouseMove, to, to, to, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &event);
    };
    move(QPointF(pill.x + 2, pill.y + 2)); // the rectangle's corner, outside the capsule
    EXPECT_FALSE(card.state().unlockHovered);
    EXPECT_EQ(card.unlockHover(), 0);

    move(QPointF(pill.x + pill.width / 2, pill.y + pill.height / 2));
    EXPECT_TRUE(card.state().unlockHovered);
    EXPECT_EQ(card.unlockHover(), 0) << "eased from where it was";
    now = 0.07;
    EXPECT_GT(card.unlockHover(), 0.3);
    EXPECT_LT(card.unlockHover(), 1);
    now = 0.2;
    EXPECT_DOUBLE_EQ(card.unlockHover(), 1);
    drawn(card, true, "lock-card-unlock-hovered-dark.png");

    move(QPointF(pill.x - 10, pill.y + pill.height / 2));
    now = 0.5;
    EXPECT_DOUBLE_EQ(card.unlockHover(), 0);
    KitAnimator::setClock({});
}

TEST(DuziZararIruzPermissionCard, ALongNameWrapsTheExplanationInTheSameWidth)
{
    ensureLockCardApplication();
    const std::string saved = DuziBrand::name;
    DuziBrand::name = "Vorn";
    DuziZararIruzPermissionCard shortName([] {}, [] {});
    DuziBrand::name = "Vorn Radial Launcher For Every Desktop Edition";
    DuziZararIruzPermissionCard longName([] {}, [] {});
    DuziBrand::name = saved;
    EXPECT_EQ(shortName.width(), longName.width());
    EXPECT_EQ(longName.layout().card.width, 420);
    EXPECT_GT(longName.height(), shortName.height());
    drawn(longName, false, "permission-card-long-name-light.png");
}

} // namespace
} // namespace vorn
