// The kit's newer widgets in each state a user sees them in (resting, hovered, pressed or focused,
// selected, disabled) in both schemes, drawn offscreen and kept as PNG files under the build's
// test-artifacts folder for review by eye. Pixel probes check what each state must change.

#include "KitTestApplication.h"

#include "base/FakeScheduler.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/VornInterface.h"
#include "kit/qt/DuziAddGlyph.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/VDChip.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/DuziPillChip.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDWindowBackgroundView.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "kit/qt/VornSheetBackdrop.h"
#include "TestArtifacts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace vorn {
namespace {

using vorn::test::artifactFolder;

// The animations' clock: the pictures are taken once every hover and selection curve has ended.
double animationClock = 0;

// Moves the animations to their end and lets the widgets repaint.
void settle(int milliseconds = 60)
{
    animationClock += 1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

void hover(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void pressDown(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

const char* schemeName(bool dark) { return dark ? "dark" : "light"; }

// A strip of cells over the window background; each cell holds one widget in one state.
struct Strip {
    KitWidget root;
    VDWindowBackgroundView* background;
    double cell;
    Strip(bool dark, int cells, double cellWidth, double height) : cell(cellWidth)
    {
        root.setEnvironmentValues({dark, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
        root.resize(static_cast<int>(toPixels(cellWidth * cells)), static_cast<int>(toPixels(height)));
        background = new VDWindowBackgroundView(&root);
        background->setGeometry(root.rect());
    }
    // Centres `widget` in cell `index`.
    void place(QWidget* widget, int index)
    {
        widget->setParent(&root);
        const QSize size = widget->size().isEmpty() ? widget->sizeHint() : widget->size();
        widget->setGeometry(static_cast<int>(toPixels(cell * index + cell / 2) - size.width() / 2.0),
                            (root.height() - size.height()) / 2, size.width(), size.height());
        widget->show();
    }
    // Shows the strip, lets every widget rest (the platform may have sent hover to whatever lay under
    // its idea of the pointer), puts the widgets into their states and takes the picture.
    QImage shoot(const std::string& name, const std::function<void()>& states = {})
    {
        root.show();
        QApplication::processEvents();
        for (QWidget* widget : root.findChildren<QWidget*>()) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
        if (states) states();
        settle();
        QImage image = root.grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString((artifactFolder("settings-kit") / (name + ".png")).string())));
        return image;
    }
    // The centre of a widget in content units of the strip.
    static QPointF centreOf(const QWidget* widget)
    {
        const QRectF g = widget->geometry();
        return {toContent(g.x() + g.width() / 2.0), toContent(g.y() + g.height() / 2.0)};
    }
    // The colour at a point in content units of the strip.
    static QColor at(const QImage& image, double x, double y)
    {
        return image.pixelColor(static_cast<int>(toPixels(x)), static_cast<int>(toPixels(y)));
    }
};

class KitWidgetStatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureKitApplication();
        KitAnimator::setClock([] { return animationClock; });
    }
    void TearDown() override { KitAnimator::setClock({}); }
};

TEST_F(KitWidgetStatesTest, EditFieldsRestingFocusedFilledAndDisabled)
{
    for (bool dark : {true, false}) {
        Strip strip(dark, 4, 200, 60);
        static std::string empty, filled = "Work ring";
        auto make = [](std::string& text, bool autofocus) {
            auto* field = new DuziEditField({[&text] { return text; }, [&text](std::string v) { text = v; }},
                                            {QStringLiteral("Name"), 13, 500, 34, autofocus});
            field->resize(static_cast<int>(toPixels(170)), field->sizeHint().height());
            return field;
        };
        auto* resting = make(empty, false);
        auto* focused = make(filled, false);
        auto* full = make(filled, false);
        auto* disabled = make(filled, false);
        disabled->setEnabled(false);
        strip.place(resting, 0);
        strip.place(focused, 1);
        strip.place(full, 2);
        strip.place(disabled, 3);
        QApplication::setActiveWindow(&strip.root);
        const QImage image = strip.shoot(std::string("edit-field-") + schemeName(dark), [focused] {
            focused->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents(); // the focus state follows one turn later
        });
        // The placeholder shows only in the empty field, in the caption ink.
        EXPECT_EQ(resting->lineEdit()->placeholderText(), QStringLiteral("Name"));
        EXPECT_TRUE(focused->focused());
        // The field face differs from the window behind it.
        const QColor face = Strip::at(image, 100 - 80, 30);
        const QColor window = Strip::at(image, 5, 5);
        EXPECT_NE(face.rgb(), window.rgb());
    }
}

TEST_F(KitWidgetStatesTest, PillChipsRestingHoveredSelectedAndDisabled)
{
    // The chips are white marks for the dark bar under the preview, whatever the window's scheme.
    Strip strip(true, 4, 80, 70);
    auto* bar = new QWidget(&strip.root);
    bar->setGeometry(strip.root.rect());
    bar->setStyleSheet(QStringLiteral("background: rgba(20, 20, 24, 230);"));
    std::vector<DuziPillChip*> chips;
    for (int i = 0; i < 4; ++i) {
        auto* glyph = new QLabel(QStringLiteral("%1").arg(i + 1));
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setStyleSheet(QStringLiteral("color: white; font-weight: 600; background: transparent;"));
        auto* chip = new DuziPillChip(44, glyph);
        chip->setHelp(QStringLiteral("Ring %1").arg(i + 1));
        strip.place(chip, i);
        chips.push_back(chip);
    }
    chips[2]->setSelected(true);
    chips[3]->setEnabled(false);
    const QImage image = strip.shoot("pill-chip", [&] { hover(chips[1]); });
    auto probe = [&](int chip, double dx) {
        const QPointF c = Strip::centreOf(chips[static_cast<std::size_t>(chip)]);
        return Strip::at(image, c.x() + dx, c.y()).lightness();
    };
    // The hovered disc is lighter than the resting one; the selected chip has a white ring inside
    // its edge (radius 22, line 1.4), the resting one none.
    EXPECT_GT(probe(1, -15), probe(0, -15) + 10);
    EXPECT_GT(std::max(probe(2, -21.3), probe(2, -20.8)), 200);
    EXPECT_LT(std::max(probe(0, -21.3), probe(0, -20.8)), 90);
}

TEST_F(KitWidgetStatesTest, AddGlyphsAndHistoryButtons)
{
    for (bool dark : {true, false}) {
        Strip strip(dark, 5, 72, 70);
        auto* resting = new DuziAddGlyph(dark);
        auto* hovered = new DuziAddGlyph(dark);
        strip.place(resting, 0);
        strip.place(hovered, 1);
        VDButton* history[3];
        for (int i = 0; i < 3; ++i) {
            history[i] = new VDButton(VDButton::Style::history, QString());
            history[i]->setSymbol(i == 2 ? QStringLiteral("arrow.uturn.forward") : QStringLiteral("arrow.uturn.backward"));
            strip.place(history[i], 2 + i);
        }
        const QImage image = strip.shoot(std::string("add-glyph-history-") + schemeName(dark), [&] {
            hover(hovered);
            hover(history[1]);
            pressDown(history[2]);
        });
        auto probe = [&](const QWidget* widget, double dx) {
            const QPointF c = Strip::centreOf(widget);
            return Strip::at(image, c.x() + dx, c.y()).lightness();
        };
        // The disc is the backdrop's opposite: white on dark, black on light.
        EXPECT_EQ(probe(resting, -12) > 128, dark);
        // Hovered, it grows by 8% (radius 19.44): 18.9 from the centre is disc only when hovered.
        EXPECT_EQ(probe(hovered, 18.9) > 128, dark);
        EXPECT_NE(probe(resting, 18.9) > 128, dark);
        // The hover lift lights the history disc.
        EXPECT_NE(probe(history[1], -10), probe(history[0], -10));
    }
}

TEST_F(KitWidgetStatesTest, GlassMenuButtonsRestingHoveredPressedAndDisabled)
{
    for (bool dark : {true, false}) {
        Strip strip(dark, 4, 150, 60);
        DuziPromptCenter center;
        std::vector<VDButton*> labels;
        for (int i = 0; i < 4; ++i) {
            auto* label = new VDButton(VDButton::Style::quiet, QStringLiteral("Opens with…"));
            auto* menu = new DuziGlassMenu(center, [] { return std::vector<DuziGlassMenuItem>{}; }, label, nullptr);
            strip.place(menu, i);
            labels.push_back(label);
        }
        labels[3]->setEnabled(false);
        const QImage image = strip.shoot(std::string("glass-menu-button-") + schemeName(dark), [&] {
            hover(labels[1]);
            hover(labels[2]);
            pressDown(labels[2]);
        });
        EXPECT_GT(labels[1]->drawnLiftLook().wash, 0);
        EXPECT_EQ(labels[3]->faceOpacity(), 0.5);
    }
}

TEST_F(KitWidgetStatesTest, SteppersRestingHoveredLockedAndOnGlass)
{
    for (bool dark : {true, false}) {
        Strip strip(dark, 4, 150, 60);
        static int value = 8;
        std::vector<DuziCountStepper*> steppers;
        for (int i = 0; i < 4; ++i) {
            auto* stepper = new DuziCountStepper({[] { return value; }, [](int v) { value = v; }}, 1, 12);
            strip.place(stepper, i);
            steppers.push_back(stepper);
        }
        steppers[2]->setLocked(true);
        steppers[3]->setGlassPill(true);
        const QImage image = strip.shoot(std::string("stepper-") + schemeName(dark), [&] {
            QWidget* plus = steppers[1];
            const QPointF at(plus->width() - toPixels(12), plus->height() / 2.0);
            hover(plus);
            QMouseEvent move(QEvent::MouseMove, at, plus->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(plus, &move);
        });
        EXPECT_EQ(steppers[1]->hoveredButton(), 1);
        // The hovered plus button's disc shows against the resting one.
        auto probe = [&](const QWidget* widget) {
            const QPointF c = Strip::centreOf(widget);
            return Strip::at(image, c.x() + toContent(widget->width()) / 2 - 3 - 12 + 8, c.y()).lightness();
        };
        EXPECT_NE(probe(steppers[1]), probe(steppers[0]));
    }
}

TEST_F(KitWidgetStatesTest, ChipsRestingHoveredAndSelected)
{
    for (bool dark : {true, false}) {
        Strip strip(dark, 3, 130, 50);
        std::vector<VDChip*> chips;
        for (const char* title : {"Original", "Obsidian", "Frost"}) {
            auto* chip = new VDChip(QString::fromUtf8(title));
            chip->resize(static_cast<int>(toPixels(110)), chip->sizeHint().height());
            chips.push_back(chip);
        }
        for (int i = 0; i < 3; ++i) strip.place(chips[static_cast<std::size_t>(i)], i);
        chips[2]->setSelected(true);
        const QImage image = strip.shoot(std::string("chip-") + schemeName(dark), [&] { hover(chips[1]); });
        auto probe = [&](const QWidget* widget) {
            const QPointF c = Strip::centreOf(widget);
            return Strip::at(image, c.x() - 45, c.y()).lightness();
        };
        EXPECT_NE(probe(chips[1]), probe(chips[0])); // the hover has finished easing in
    }
}

TEST_F(KitWidgetStatesTest, SheetBackdropsInEveryMaterial)
{
    for (bool dark : {true, false}) {
        MemoryDefaults defaults;
        VornInterface look(defaults);
        Strip strip(dark, 3, 160, 120);
        // Three looks side by side need three interfaces: each backdrop follows its own.
        MemoryDefaults d2, d3;
        VornInterface frost(d2), liquid(d3);
        look.setMaterial(VornMaterial::plain);
        frost.setMaterial(VornMaterial::frost);
        frost.setFrostTransparency(0.6);
        liquid.setMaterial(VornMaterial::liquid);
        liquid.setLiquidTransparency(1);
        VornInterface* looks[] = {&look, &frost, &liquid};
        for (int i = 0; i < 3; ++i) {
            auto* sheet = new VornSheetBackdrop(*looks[i]);
            sheet->resize(static_cast<int>(toPixels(140)), static_cast<int>(toPixels(100)));
            strip.place(sheet, i);
        }
        const QImage image = strip.shoot(std::string("sheet-backdrop-") + schemeName(dark));
        // Plain is the opaque window grey.
        const QColor plain = Strip::at(image, 80, 60);
        EXPECT_NEAR(plain.red(), dark ? 50 : 236, 2);
        // A change of the look shows at once.
        auto* follower = new VornSheetBackdrop(look);
        EXPECT_EQ(follower->strength(), 0);
        look.setMaterial(VornMaterial::frost);
        EXPECT_EQ(follower->strength(), look.frostTransparency().value());
        delete follower;
    }
}

TEST_F(KitWidgetStatesTest, AScrolledPageWithItsIndicatorAndEdgeFades)
{
    for (bool dark : {true, false}) {
        FakeScheduler clock;
        KitWidget root;
        root.setEnvironmentValues({dark, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
        root.resize(static_cast<int>(toPixels(320)), static_cast<int>(toPixels(300)));
        auto* background = new VDWindowBackgroundView(&root);
        background->setGeometry(root.rect());
        auto* area = new QScrollArea(&root);
        area->setFrameShape(QFrame::NoFrame);
        area->setGeometry(root.rect());
        area->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* page = new QWidget;
        page->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* rows = new QVBoxLayout(page);
        for (int i = 0; i < 24; ++i) {
            auto* line = new QLabel(QStringLiteral("Setting row %1").arg(i + 1));
            line->setStyleSheet(dark ? QStringLiteral("color: rgb(246,246,246); font-size: 15px;")
                                     : QStringLiteral("color: rgb(30,30,30); font-size: 15px;"));
            rows->addWidget(line);
        }
        area->setWidget(page);
        auto* indicator = new VornScrollIndicatorView(area, clock);
        new VornEdgeFade(area, 48, 48);
        root.show();
        QApplication::processEvents();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        settle();
        EXPECT_TRUE(indicator->indicator().visible());
        const QImage image = root.grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString((artifactFolder("settings-kit") / (std::string("scroll-indicator-") + schemeName(dark) + ".png")).string())));
        // The thumb sits 3 in from the trailing edge.
        const auto thumb = indicator->thumb();
        ASSERT_TRUE(thumb);
        const QColor capsule = Strip::at(image, 320 - 4.5, thumb->y + thumb->length / 2);
        const QColor beside = Strip::at(image, 320 - 12, thumb->y + thumb->length / 2);
        EXPECT_NE(capsule.rgb(), beside.rgb());
        clock.advance(1);
        EXPECT_FALSE(indicator->indicator().visible());
    }
}

} // namespace
} // namespace vorn
