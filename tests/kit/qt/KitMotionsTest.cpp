// How the kit's controls move: each motion takes its own curve and length, ends where it should, and
// stops the repaint timer once it has ended (nothing runs at rest). The animations' clock is the
// test's own, moved on by hand.

#include "AnimationClockTest.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/KitColour.h"
#include "kit/PopoutPrimaryLook.h"
#include "base/FakeScheduler.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDChip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
// Named, not anonymous: the tests are compiled in batches with their neighbours.
namespace kit_motions_test {

void mouse(QWidget* widget, QEvent::Type type, QPointF contentPoint)
{
    const QPointF at(toPixels(contentPoint.x()), toPixels(contentPoint.y()));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The grey level of the dialog's last drawing at a point in content units.
int greyAt(const QImage& picture, QPointF contentPoint)
{
    return qGray(picture.pixel(static_cast<int>(toPixels(contentPoint.x())), static_cast<int>(toPixels(contentPoint.y()))));
}

// How many pixels of a content rectangle are nearly white: the dark scheme's ink.
int inkPixels(const QImage& picture, const QRectF& contentRect)
{
    int count = 0;
    const QRect area = QRectF(toPixels(contentRect.x()), toPixels(contentRect.y()), toPixels(contentRect.width()),
                              toPixels(contentRect.height()))
                           .toAlignedRect()
                           .intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) > 200 && qAlpha(picture.pixel(x, y)) > 200) ++count;
    return count;
}

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

using KitMotionsTest = test::AnimationClockTest;

TEST_F(KitMotionsTest, AChipEasesItsHoverOverItsOwnFifthOfASecondAndThenRests)
{
    QWidget host;
    host.resize(300, 80);
    auto* chip = new VDChip(QStringLiteral("Soft"), &host);
    chip->setGeometry(10, 10, 200, 40);
    host.show();
    enter(chip);
    advance(0.1);
    const double halfway = chip->hoverAmount();
    EXPECT_GT(halfway, 0.3);
    // The shared hover curve would have ended by 0.14 s; the chip's is still under way.
    advance(0.04);
    EXPECT_LT(chip->hoverAmount(), 0.98);
    EXPECT_GT(chip->hoverAmount(), halfway);
    advance(0.07);
    EXPECT_DOUBLE_EQ(chip->hoverAmount(), 1.0);
    EXPECT_TRUE(comesToRest(chip));
}

// A dialog over an 880 × 652 content, with the test's clock.
struct DialogStage {
    QWidget content;
    DuziPromptCenter center{[] { return Vec2{300, 200}; }};
    DuziPromptLayer* layer;
    DialogStage()
    {
        content.resize(static_cast<int>(toPixels(880)), static_cast<int>(toPixels(652)));
        layer = new DuziPromptLayer(center, &content);
        content.show();
    }
    // Paints the layer now and returns what it drew of the dialog.
    QImage picture()
    {
        layer->grab();
        return layer->dialogPicture();
    }
};

TEST_F(KitMotionsTest, AGlassDialogEntersWithItsHeaderAndBodyRisingAndItsCardGrowing)
{
    DialogStage stage;
    DuziGlassDialog dialog;
    dialog.title = "Reset everything?";
    dialog.message = "Every ring goes back to how it came.";
    dialog.confirmTitle = "Reset";
    dialog.cancelTitle = "Cancel";
    dialog.onConfirm = [](const std::string&) {};
    stage.center.present(dialog);
    const QRectF card = *stage.layer->dialogCardRect();
    const QRectF title = card.adjusted(26 + 40 + 14, 20, -26, 0);
    const QRectF header(title.x(), card.y() + 20, title.width(), 60);

    const QImage start = stage.picture();
    EXPECT_EQ(inkPixels(start, header), 0); // the header has not appeared yet
    advance(0.11);
    const double halfway = stage.layer->dialogEntrance();
    EXPECT_GT(halfway, 0.5); // ease-out: most of the way at half time
    EXPECT_LT(halfway, 1.0);
    advance(0.12);
    EXPECT_DOUBLE_EQ(stage.layer->dialogEntrance(), 1.0);
    const QImage end = stage.picture();
    EXPECT_GT(inkPixels(end, header), 20);
    // At 0.98 the card's edge stands 4 in from where the full card's edge is.
    const QPointF nearEdge(card.left() + 2, card.center().y());
    EXPECT_NE(start.pixel(static_cast<int>(toPixels(nearEdge.x())), static_cast<int>(toPixels(nearEdge.y()))),
              end.pixel(static_cast<int>(toPixels(nearEdge.x())), static_cast<int>(toPixels(nearEdge.y()))));
    EXPECT_TRUE(comesToRest(stage.layer));

    // A new dialog plays the entrance again.
    DuziGlassDialog another = dialog;
    another.id = Uuid::random();
    stage.center.present(another);
    EXPECT_DOUBLE_EQ(stage.layer->dialogEntrance(), 0.0);
}

TEST_F(KitMotionsTest, AGlassDialogsButtonsLightUpPressDownAndDimWhenDisabled)
{
    DialogStage stage;
    std::string answer;
    DuziGlassDialog dialog;
    dialog.title = "Delete the ring?";
    dialog.confirmTitle = "Delete";
    dialog.cancelTitle = "Cancel";
    dialog.onConfirm = [&](const std::string&) { answer = "confirmed"; };
    dialog.onCancel = [&] { answer = "cancelled"; };
    stage.center.present(dialog);
    advance(0.3);
    const QRectF confirm = *stage.layer->confirmButtonRect();
    const QRectF cancel = *stage.layer->cancelButtonRect();
    // Probes inside each capsule, clear of the label.
    const QPointF confirmProbe(confirm.left() + 7, confirm.center().y());
    const QPointF cancelProbe(cancel.left() + 7, cancel.center().y());

    const QImage rest = stage.picture();
    // The confirming button is the popout primary: the window's ink, not the pure tint.
    EXPECT_NEAR(greyAt(rest, confirmProbe), qGray(toQColor(popoutPrimaryLook(true).fill).rgb()), 2);

    mouse(stage.layer, QEvent::MouseMove, confirm.center());
    advance(0.2);
    const QImage confirmLit = stage.picture();
    EXPECT_LT(greyAt(confirmLit, confirmProbe), greyAt(rest, confirmProbe) - 10); // a solid face dims under the pointer
    mouse(stage.layer, QEvent::MouseButtonPress, confirm.center());
    const QImage confirmDown = stage.picture();
    EXPECT_LT(greyAt(confirmDown, confirmProbe), greyAt(confirmLit, confirmProbe) - 5);
    // Released off the button: nothing happens and the face comes back up.
    mouse(stage.layer, QEvent::MouseButtonRelease, QPointF(confirm.left() - 40, confirm.y() - 60));
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(stage.center.dialog().value());

    mouse(stage.layer, QEvent::MouseMove, cancel.center());
    advance(0.2);
    const QImage cancelLit = stage.picture();
    EXPECT_GT(greyAt(cancelLit, cancelProbe), greyAt(rest, cancelProbe) + 3); // the pill takes a light wash
    EXPECT_NEAR(greyAt(cancelLit, confirmProbe), greyAt(rest, confirmProbe), 2);

    stage.layer->setEnabled(false);
    advance(0.2);
    const QImage disabled = stage.picture();
    EXPECT_LT(greyAt(disabled, confirmProbe), greyAt(rest, confirmProbe) - 10);
    EXPECT_LT(greyAt(disabled, cancelProbe), greyAt(cancelLit, cancelProbe));
    mouse(stage.layer, QEvent::MouseButtonPress, cancel.center());
    mouse(stage.layer, QEvent::MouseButtonRelease, cancel.center());
    EXPECT_EQ(answer, "");

    stage.layer->setEnabled(true);
    mouse(stage.layer, QEvent::MouseButtonPress, cancel.center());
    mouse(stage.layer, QEvent::MouseButtonRelease, cancel.center());
    EXPECT_EQ(answer, "cancelled");
}

TEST_F(KitMotionsTest, AGlassDialogsParagraphsKeepTheirLineBreaksAndSpaceTheirLines)
{
    DialogStage stage;
    const QFont font = kitFont(stage.layer, shownAs(12.5), 400);
    const double line = QFontMetricsF(font).lineSpacing();
    auto heights = [&](const std::string& message) {
        DuziGlassDialog dialog;
        dialog.title = "Note";
        dialog.message = message;
        dialog.confirmTitle = "OK";
        dialog.onConfirm = [](const std::string&) {};
        stage.center.present(dialog);
        std::vector<double> found;
        for (const QRectF& paragraph : stage.layer->dialogParagraphRects()) found.push_back(paragraph.height());
        return found;
    };
    const auto one = heights("First line.");
    const auto three = heights("First line.\nSecond line.\nThird line.");
    const auto apart = heights("First part.\n\n\n\nSecond part.");
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(three.size(), 1u); // single breaks stay inside the paragraph
    EXPECT_EQ(apart.size(), 2u);
    // Each further line takes the font's line and 2.5 more.
    EXPECT_NEAR(three[0] - one[0], 2 * (line + 2.5), 1.0);
}

TEST_F(KitMotionsTest, ACardsGlowBandEasesInAndOutOverAThirdOfASecond)
{
    FakeScheduler scheduler;
    DuziSearchGlowState glow(scheduler);
    QWidget host; // a dark page under the dark card, so the band's light wash stands out
    host.resize(static_cast<int>(toPixels(460)), static_cast<int>(toPixels(260)));
    QPalette page = host.palette();
    page.setColor(QPalette::Window, Qt::black);
    host.setPalette(page);
    host.setAutoFillBackground(true);
    auto* card = new DuziCard(&host);
    auto* first = new DuziRow(QStringLiteral("Alpha"), std::nullopt, nullptr);
    auto* second = new DuziRow(QStringLiteral("Beta"), std::nullopt, nullptr);
    card->addRow(first);
    card->addDivider();
    card->addRow(second);
    card->setGeometry(0, 0, static_cast<int>(toPixels(440)), static_cast<int>(toPixels(200)));
    card->fitHeight();
    card->setGlowState(&glow);
    host.show();
    test::runEventsFor(30);
    auto bandPixel = [&] {
        const QImage image = host.grab().toImage();
        const QPointF at(card->width() - 20, second->geometry().center().y()); // clear of the title
        return qGray(image.pixel(at.toPoint()));
    };
    const int unlit = bandPixel();

    glow.flash(second->anchorId());
    EXPECT_DOUBLE_EQ(card->glowAmount(), 0.0);
    EXPECT_EQ(bandPixel(), unlit);
    advance(0.15);
    const double rising = card->glowAmount();
    EXPECT_GT(rising, 0.5);
    EXPECT_LT(rising, 1.0);
    advance(0.16);
    EXPECT_DOUBLE_EQ(card->glowAmount(), 1.0);
    const int lit = bandPixel();
    EXPECT_GT(lit, unlit + 5); // the band washes the row in the tint

    // The glow ends after its two seconds: the band fades where it stood.
    scheduler.advance(DuziSearchGlowState::kGlowSeconds + 0.01);
    EXPECT_FALSE(card->glowBandNow());
    advance(0.1);
    const double fading = card->glowAmount();
    EXPECT_GT(fading, 0.0);
    EXPECT_LT(fading, 1.0);
    const int half = bandPixel();
    EXPECT_GT(half, unlit);
    EXPECT_LT(half, lit);
    EXPECT_TRUE(comesToRest(card));
    EXPECT_DOUBLE_EQ(card->glowAmount(), 0.0);
    EXPECT_EQ(bandPixel(), unlit);
}

} // namespace kit_motions_test
} // namespace vorn
