// The two cards drawn offscreen, in both schemes: what the user sees where the layout says, with
// a long product name wrapping inside the same width. The pictures are kept under test-artifacts/lock.
#include "actions/qt/DuziKeyboardLockCard.h"
#include "actions/qt/DuziZararIruzPermissionCard.h"
#include "model/DuziBrand.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace vorn {
namespace {

void ensureApplication()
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
    ensureApplication();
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

TEST(DuziZararIruzPermissionCard, ALongNameWrapsTheExplanationInTheSameWidth)
{
    ensureApplication();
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
