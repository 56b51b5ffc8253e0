// The kit's gallery: every surface role in each material and scheme, a dialog, a menu and the
// controls in their states, drawn on a real X server and kept as PNG files under the build's
// test-artifacts folder for review by eye. Pixel probes check the plain window background.

#include "EndToEndRequirement.h"
#include "KitTestApplication.h"
#include "XvfbServer.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/DuziSupportRow.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDArrowPill.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VornBrandMark.h"
#include "kit/qt/VDChip.h"
#include "kit/qt/VDToggle.h"
#include "kit/qt/VDWindowBackgroundView.h"

#include "kit/DuziSearchGlowState.h"
#include "base/FakeScheduler.h"
#include "TestArtifacts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vorn {
namespace {

using vorn::test::artifactFolder;

class SettingsKitGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new test::XvfbServer();
        if (!server_->running()) return;
        setenv("DISPLAY", server_->displayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        test::ensureKitApplication();
    }

    void SetUp() override
    {
        VORN_E2E_REQUIRE(server_->running(), "no X server: " << server_->failure());
    }

    static std::string nameOf(VornMaterial material)
    {
        return std::string(enumName(kVornMaterialNames, material));
    }

    // The window: background, a card of controls, chips and buttons.
    static std::unique_ptr<KitWidget> window(bool dark, VornMaterial material, double transparency)
    {
        auto root = std::make_unique<KitWidget>();
        root->setEnvironmentValues({dark, material, transparency, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
        root->resize(static_cast<int>(toPixels(560)), static_cast<int>(toPixels(540)));
        auto* background = new VDWindowBackgroundView(root.get());
        background->setGeometry(root->rect());

        auto* card = new DuziCard(root.get());
        card->setGeometry(static_cast<int>(toPixels(24)), static_cast<int>(toPixels(24)), static_cast<int>(toPixels(512)), 10);
        static bool toggleOn = true, toggleOff = false;
        static double glass = 0.57;
        static int slots = 8, placement = 1;
        card->addRow(new DuziRow(QStringLiteral("Play sounds"), QStringLiteral("Each ring event plays its design's sound."),
                                 new VDToggle({[] { return toggleOn; }, [](bool v) { toggleOn = v; }})));
        card->addDivider();
        card->addRow(new DuziRow(QStringLiteral("Open at login"), std::nullopt,
                                 new VDToggle({[] { return toggleOff; }, [](bool v) { toggleOff = v; }})));
        card->addDivider();
        card->addRow(new DuziRow(QStringLiteral("Glass"), QStringLiteral("How much of the desktop shows through."),
                                 new DuziSliderControl({[] { return glass; }, [](double v) { glass = v; }}, 0, 1, false, 0.5, false)));
        card->addDivider();
        card->addRow(new DuziRow(QStringLiteral("Slots"), std::nullopt,
                                 new DuziCountStepper({[] { return slots; }, [](int v) { slots = v; }}, 2, 12)));
        card->addDivider();
        card->addRow(new DuziRow(QStringLiteral("Placement"), std::nullopt,
                                 new DuziSegmentedPicker({[] { return placement; }, [](int v) { placement = v; }},
                                                         {QStringLiteral("Pointer"), QStringLiteral("Centre"), QStringLiteral("Notch")})));
        card->fitHeight();

        const int top = card->geometry().bottom() + static_cast<int>(toPixels(16));
        int x = static_cast<int>(toPixels(24));
        auto* selected = new VDChip(QStringLiteral("Original"), root.get());
        selected->setSelected(true);
        selected->setGeometry(x, top, static_cast<int>(toPixels(110)), selected->height());
        auto* chip = new VDChip(QStringLiteral("Obsidian"), root.get());
        chip->setGeometry(x + static_cast<int>(toPixels(120)), top, static_cast<int>(toPixels(110)), chip->height());
        const int buttons = top + static_cast<int>(toPixels(44));
        auto* pill = new VDButton(VDButton::Style::pill, QStringLiteral("Export…"), root.get());
        pill->move(x, buttons);
        auto* solid = new VDButton(VDButton::Style::solidPill, QStringLiteral("Import"), root.get());
        solid->move(pill->geometry().right() + 12, buttons);
        auto* disabled = new VDButton(VDButton::Style::pill, QStringLiteral("Disabled"), root.get());
        disabled->setEnabled(false);
        disabled->move(solid->geometry().right() + 12, buttons);
        auto* held = new VDButton(VDButton::Style::quiet, QStringLiteral("Held"), root.get());
        held->setHeld(true);
        held->move(disabled->geometry().right() + 12, buttons);
        auto* round = new VDButton(VDButton::Style::round, QString(), root.get());
        round->setSymbol(QStringLiteral("plus"));
        round->move(held->geometry().right() + 12, buttons);
        auto* support = new DuziSupportRow(QStringLiteral("Report a Bug or Error"), QStringLiteral("Opens the support page with your version."),
                                           QStringLiteral("play.fill"), QColor(255, 140, 90), root.get());
        support->setActionTitle(QStringLiteral("Open"));
        support->setGeometry(x, buttons + static_cast<int>(toPixels(44)), static_cast<int>(toPixels(512)), support->height());
        return root;
    }

    static QImage shoot(QWidget& widget, const std::string& name)
    {
        widget.show();
        // Prompts fade and enter (and a replaced one fades out) within 0.22 s and a glow band eases in
        // over 0.3 s: shoot when they have settled.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 350) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        const QImage image = widget.grab().toImage();
        image.save(QString::fromStdString((artifactFolder("settings-kit") / (name + ".png")).string()));
        widget.hide();
        return image;
    }

    static test::XvfbServer* server_;
};

test::XvfbServer* SettingsKitGallery::server_ = nullptr;

TEST_F(SettingsKitGallery, WindowsInEveryMaterialAndScheme)
{
    for (bool dark : {true, false})
        for (VornMaterial material : {VornMaterial::plain, VornMaterial::frost, VornMaterial::liquid}) {
            auto root = window(dark, material, 0.5);
            const std::string name = std::string("window-") + nameOf(material) + (dark ? "-dark" : "-light");
            const QImage image = shoot(*root, name);
            ASSERT_FALSE(image.isNull()) << name;
            if (material != VornMaterial::plain) continue;
            // The plain background: grey 33 at the top centre in dark, flat 245 in light.
            const QColor probe = image.pixelColor(image.width() / 2, 1);
            const int expected = dark ? 33 : 245;
            EXPECT_NEAR(probe.red(), expected, 2) << name;
            EXPECT_NEAR(probe.green(), expected, 2) << name;
            EXPECT_NEAR(probe.blue(), expected, 2) << name;
        }
}

TEST_F(SettingsKitGallery, SurfacesByRole)
{
    for (bool dark : {true, false})
        for (VornMaterial material : {VornMaterial::plain, VornMaterial::liquid}) {
            QImage image(static_cast<int>(toPixels(5 * 110 + 20)), static_cast<int>(toPixels(120)), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(kContentScale, kContentScale);
            paintWindowBackground(painter, QRectF(0, 0, 5 * 110 + 20, 120), VornMaterial::plain, 0, dark);
            int i = 0;
            for (VDRole role : {VDRole::card, VDRole::bar, VDRole::well, VDRole::button, VDRole::field}) {
                const QRectF rect(20 + 110 * i++, 30, 90, 60);
                paintSurface(painter, rect, role == VDRole::card ? 24 : 30, surfacePaint(role, material, dark), dark);
            }
            painter.end();
            const std::string name = std::string("roles-") + nameOf(material) + (dark ? "-dark" : "-light");
            ASSERT_TRUE(image.save(QString::fromStdString((artifactFolder("settings-kit") / (name + ".png")).string())));
            // Each role's surface stands apart from the window showing in the gap to its left, at the
            // same height (the window's shade runs from top to bottom).
            const int y = static_cast<int>(toPixels(60));
            for (int role = 0; role < 5; ++role) {
                const QColor gap = image.pixelColor(static_cast<int>(toPixels(20 + 110 * role - 10)), y);
                const QColor middle = image.pixelColor(static_cast<int>(toPixels(20 + 110 * role + 45)), y);
                EXPECT_TRUE(dark ? gap.lightness() < 60 : gap.lightness() > 200) << name << ": " << gap.name().toStdString();
                EXPECT_GT(std::abs(middle.red() - gap.red()) + std::abs(middle.green() - gap.green()) + std::abs(middle.blue() - gap.blue()), 6)
                    << name << " role " << role << ": " << middle.name().toStdString() << " over " << gap.name().toStdString();
            }
        }
}

TEST_F(SettingsKitGallery, ADialogAndAMenu)
{
    for (bool dark : {true, false}) {
        auto root = window(dark, VornMaterial::frost, 0.6);
        DuziPromptCenter center([] { return Vec2{140, 120}; });
        auto* layer = new DuziPromptLayer(center, root.get());
        DuziGlassMenuItem rename, duplicate, remove;
        rename.title = "Rename";
        rename.symbol = "pencil";
        duplicate.title = "Duplicate";
        duplicate.checked = true;
        remove.title = "Remove ring";
        remove.enabled = false;
        center.showMenu({rename, duplicate, DuziGlassMenuItem::separator(), remove}, std::nullopt, false);
        shoot(*root, std::string("menu") + (dark ? "-dark" : "-light"));

        DuziGlassDialog dialog;
        dialog.title = "Remove the ring “Work”?";
        dialog.message = "Its slots and groups go with it.\n\nUndo: the Edit menu brings it back until you quit.";
        dialog.confirmTitle = "Remove";
        dialog.cancelTitle = "Cancel";
        dialog.destructive = true;
        center.present(dialog);
        shoot(*root, std::string("dialog") + (dark ? "-dark" : "-light"));

        DuziGlassDialog rename2;
        rename2.title = "Rename ring";
        rename2.text = "Work";
        rename2.confirmTitle = "Rename";
        rename2.cancelTitle = "Cancel";
        center.present(rename2);
        shoot(*root, std::string("rename") + (dark ? "-dark" : "-light"));
        EXPECT_TRUE(layer->dialogCardRect());
    }
}

TEST_F(SettingsKitGallery, ArrowPillsAndTheMark)
{
    for (bool dark : {true, false}) {
        KitWidget root;
        root.setEnvironmentValues({dark, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
        root.resize(static_cast<int>(toPixels(560)), static_cast<int>(toPixels(120)));
        auto* background = new VDWindowBackgroundView(&root);
        background->setGeometry(root.rect());
        auto* filled = new VDArrowPill(QStringLiteral("Replay the tour"), true, &root);
        filled->setGeometry(static_cast<int>(toPixels(24)), static_cast<int>(toPixels(24)), static_cast<int>(toPixels(230)), filled->height());
        auto* plain = new VDArrowPill(QStringLiteral("Troubleshooting"), false, &root);
        plain->setGeometry(static_cast<int>(toPixels(270)), static_cast<int>(toPixels(24)), static_cast<int>(toPixels(230)), plain->height());
        auto* mark = new VornBrandMark(40, &root);
        mark->move(static_cast<int>(toPixels(24)), static_cast<int>(toPixels(74)));
        const std::string name = std::string("arrow-pills") + (dark ? "-dark" : "-light");
        const QImage image = shoot(root, name);
        ASSERT_EQ(image.size(), root.size()) << name;
        // The filled pill is tinted and the plain one is not: at their middles, off the titles' letters
        // (the arrow side is clear of text), they differ; the mark is drawn in more than one colour.
        const auto inside = [&](QWidget* widget) {
            const QRect r = widget->geometry();
            return image.pixelColor(r.right() - r.height() / 2 - r.height() / 4, r.top() + r.height() / 6);
        };
        const QColor tinted = inside(filled), untinted = inside(plain);
        EXPECT_GT(std::abs(tinted.red() - untinted.red()) + std::abs(tinted.green() - untinted.green()) +
                      std::abs(tinted.blue() - untinted.blue()),
                  30)
            << name << ": " << tinted.name().toStdString() << " beside " << untinted.name().toStdString();
        QSet<QRgb> markColours;
        const QRect markArea = mark->geometry();
        for (int y = markArea.top(); y <= markArea.bottom(); ++y)
            for (int x = markArea.left(); x <= markArea.right(); ++x) markColours.insert(image.pixel(x, y));
        EXPECT_GT(markColours.size(), 8) << name << ": the mark is drawn";
    }
}

TEST_F(SettingsKitGallery, ACardWithAGlowingRow)
{
    FakeScheduler clock;
    DuziSearchGlowState glow(clock);
    auto root = window(true, VornMaterial::plain, 0);
    DuziCard* card = nullptr;
    for (QObject* child : root->children()) // kit widgets carry no meta-object of their own
        if (auto* found = dynamic_cast<DuziCard*>(child)) card = found;
    ASSERT_TRUE(card);
    card->setGlowState(&glow);
    glow.flash("row:Glass");
    ASSERT_TRUE(card->glowBandNow());
    shoot(*root, "card-glow-dark");
}

} // namespace
} // namespace vorn
