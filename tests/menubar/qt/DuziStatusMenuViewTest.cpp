// The tray card, the help sheets and the tray's symbol, drawn offscreen in both schemes; the pictures
// are kept under test-artifacts/menubar.

#include "menubar/qt/DuziChangelogSheet.h"
#include "menubar/qt/DuziStatusMenuView.h"
#include "menubar/qt/DuziStatusPanel.h"
#include "menubar/qt/DuziStatusSymbol.h"
#include "menubar/qt/DuziTroubleshootingSheet.h"

#include "base/FakeScheduler.h"
#include "model/DuziBrand.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/VornInterface.h"
#include "TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace vorn {
namespace {

using Row = DuziStatusMenuModel::Row;

using vorn::test::application;

// Saves under the build folder and replaces an earlier picture of the same name. The assertion
// leaves just this function, so after a failed save the calling test is marked as failed but goes
// on.
void keep(const QImage& image, const std::string& name)
{
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "menubar";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string())));
}

// Plain average of the three channels, from 0 to 255. Alpha is ignored, so check that separately
// where a pixel may be see-through.
int brightness(QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3; }

struct NoHost : DuziStatusMenuHost {
    void openPanel() override {}
    void closePanel() override {}
};

// A card in a window that is not shown, with what it reports collected in `palettes` and
// `performed`. Member order matters: the menu needs the clock and the host, the interface needs
// the defaults, and the window, which owns the view, is destroyed before all of these. The
// callbacks capture `this`, so the object must not be copied or moved.
struct ShownCard {
    // The comma expression calls application() for its effect and stores true. Members are
    // initialised in declaration order, so this one must stay ahead of `window`.
    bool applicationReady = (application(), true); // before any widget
    FakeScheduler clock;
    NoHost host;
    DuziStatusMenu menu{clock, host};
    MemoryDefaults defaults;
    VornInterface interface{defaults};
    std::vector<DuziPalette> palettes;
    KitWidget window;
    // Owned by `window` as its Qt parent; do not delete it here.
    DuziStatusMenuView* view = nullptr;
    std::vector<DuziStatusMenu::Command> performed;

    explicit ShownCard(bool dark)
    {
        application();
        // Set before the view is made, so that the view finds the scheme in place from the start.
        window.environmentValues().dark = dark;
        menu.perform = [this](DuziStatusMenu::Command command) { performed.push_back(command); };
        view = new DuziStatusMenuView({menu, interface,
                                       [this](std::function<void(DuziAppearance&)> change) {
                                           // The change is applied to a default appearance and its
                                           // palette alone is noted, so a change to some other
                                           // field would record the default palette.
                                           DuziAppearance look;
                                           change(look);
                                           palettes.push_back(look.palette);
                                       },
                                       QStringLiteral("Version 1.4")},
                                      &window);
        // Nothing is shown, so both sizes are set by hand; the grab draws the view at the size it
        // has here.
        window.resize(view->sizeHint());
        view->resize(view->sizeHint());
    }
    QImage grab() { return view->grab().toImage(); }
    // The point is rounded and used directly as an image pixel, so card coordinates and image
    // pixels must agree, as they do at a device pixel ratio of 1.
    QRgb at(const QImage& image, QPointF point) { return image.pixel(point.toPoint()); }
    // A move followed by a release, without a press: the card's choice is made on the release.
    // Events are sent and not posted, so they are handled before the call returns, and advancing
    // by zero lets work queued without delay run before the caller checks the result.
    void click(QPointF point)
    {
        QMouseEvent move(QEvent::MouseMove, point, view->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, point, view->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        clock.advance(0);
    }
};

TEST(DuziStatusMenuView, CardInBothSchemes)
{
    // Most comparisons below are set against `dark`, so one line checks opposite outcomes in the
    // two rounds.
    for (const bool dark : {true, false}) {
        ShownCard card(dark);
        card.menu.model.card.subtitle.set("Main \u00B7 Ctrl+Alt+Space");
        card.menu.model.card.updateVersion.set("2.0");
        card.menu.model.showsNotifications.set(true);
        card.menu.model.look.duziScheme.set(DuziPalette::dark);
        card.menu.model.look.duziMaterial.set(DuziMenuMaterial::frost);
        // The update and the notifications offer were switched on after the constructor had
        // measured the card, so it needs its new height before it is drawn.
        card.view->resize(card.view->sizeHint());
        card.menu.model.setHighlight(Row::settings, true);
        const QImage image = card.grab();
        keep(image, dark ? "card-dark" : "card-light");

        // The card: 340 wide inside margins of 64 at the sides, 28 above and 64 below.
        EXPECT_EQ(image.width() / image.devicePixelRatio(), 340 + 128);
        // The primary row is the strongest element: a white capsule on the dark card, black on the light.
        const QRectF show = *card.view->rowRect(Row::show);
        const QRgb capsule = card.at(image, {show.left() + 60, show.top() + 8});
        // Together the two lines rule out a middling grey. A brightness of 120 fails this one in
        // the dark scheme; in the light scheme it passes here but fails the next, which wants less
        // than 55.
        EXPECT_EQ(brightness(capsule) > 200, dark) << std::hex << capsule;
        EXPECT_EQ(brightness(capsule) < 55, !dark) << std::hex << capsule;
        // Outside the card, only the shadow's faint dark.
        EXPECT_LT(qAlpha(card.at(image, {4, 4})), 10);
        // The highlighted plain row is lighter (dark scheme) or darker (light) than a resting one.
        const QRgb lit = card.at(image, {card.view->rowRect(Row::settings)->left() + 200, card.view->rowRect(Row::settings)->center().y()});
        // Taken at the same distance from the row's left edge as `lit`, so that the highlight is
        // what differs between the two samples.
        const QRgb resting = card.at(image, {card.view->rowRect(Row::updates)->left() + 200, card.view->rowRect(Row::updates)->center().y()});
        EXPECT_EQ(brightness(lit) > brightness(resting), dark);
        // The selected segment's thumb: near white on dark, near black on light.
        const QRectF thumb = *card.view->segmentRect(1, 0, 1);
        // Sampled 3 from the left edge and not at the centre, where the label's ink could be hit
        // instead of the thumb.
        const QRgb selected = card.at(image, {thumb.left() + 3, thumb.center().y()});
        EXPECT_EQ(brightness(selected) > 200, dark) << std::hex << selected;
    }
}

// Follows one card through hovering, keyboard movement and clicks; the steps build on one another,
// so their order matters.
TEST(DuziStatusMenuView, PointerHighlightsAndClicksChoose)
{
    ShownCard card(true);
    const QRectF quit = *card.view->rowRect(Row::quit);
    QMouseEvent move(QEvent::MouseMove, quit.center(), card.view->mapToGlobal(quit.center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(card.view, &move);
    EXPECT_EQ(card.menu.model.highlight.value(), Row::quit);
    // The keyboard moves the highlight; leaving the quit row then leaves it where the keyboard put it.
    card.menu.model.moveHighlight(-1);
    // The point (2, 2) lies in the margin outside the card, so no row is under the pointer. The
    // highlight had moved from quit up to updates, and clearing it here would undo what the
    // keyboard did.
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), card.view->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(card.view, &away);
    EXPECT_EQ(card.menu.model.highlight.value(), Row::updates);

    // A tile and a row report through the same callback, so the list checks both the commands and
    // their order.
    card.click(card.view->tileRect(1)->center());
    card.click(card.view->rowRect(Row::show)->center());
    EXPECT_EQ(card.performed, (std::vector<DuziStatusMenu::Command>{DuziStatusMenu::Command::zararIruz,
                                                                     DuziStatusMenu::Command::showDuzi}));
    // The rings' Dark segment writes the palette; the App line writes the window look.
    card.click(card.view->segmentRect(1, 0, 1)->center());
    // Comparing the entire list also proves that one click writes the palette exactly once. The
    // callback merely records it, so the model's new value on the next line is the card's own
    // doing.
    EXPECT_EQ(card.palettes, std::vector<DuziPalette>{DuziPalette::dark});
    EXPECT_EQ(card.menu.model.look.duziScheme.value(), DuziPalette::dark);
    // The first argument picks the line, 0 for App and 1 for the rings, and the last one the
    // segment: 2 is Light here, as 1 was Dark above.
    card.click(card.view->segmentRect(0, 0, 2)->center());
    EXPECT_EQ(card.interface.scheme().value(), VornScheme::light);
}

TEST(DuziStatusMenuView, PanelKeysBecomeCardKeys)
{
    application();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<std::uint16_t> code;
        bool command;
        std::string characters;
    };
    // Return and keypad Enter carry the same character but must keep separate codes. The Control
    // combinations have no code and are told apart by their character.
    const std::vector<Case> cases{
        {Qt::Key_Down, Qt::NoModifier, 125, false, ""},
        {Qt::Key_Return, Qt::NoModifier, 36, false, "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, 76, false, "\r"},
        {Qt::Key_Q, Qt::ControlModifier, std::nullopt, true, "q"},
        {Qt::Key_Comma, Qt::ControlModifier, std::nullopt, true, ","},
    };
    for (const Case& c : cases) {
        // Only the two Return keys get event text. For Q and the comma it is empty, so their
        // characters have to be worked out from the key itself.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.key == Qt::Key_Return || c.key == Qt::Key_Enter ? "\r" : "");
        const DuziMenuKey key = DuziStatusPanel::menuKey(event);
        EXPECT_EQ(key.keyCode, c.code) << c.key;
        EXPECT_EQ(key.commandHeld, c.command) << c.key;
        EXPECT_EQ(key.characters, c.characters) << c.key;
    }
}

TEST(DuziStatusSymbol, TurnsAndFallsBackToNineDots)
{
    application();
    const QImage still = statusSymbolImage(18, 0, 1, Qt::black, 2);
    // The angle is in radians: -0.785398 is an eighth of a turn. At size 18 and scale 2 the
    // picture is 36 pixels wide, which puts the centre at (18, 18).
    const QImage turned = statusSymbolImage(18, -0.785398, 1, Qt::black, 2);
    ASSERT_EQ(still.size(), QSize(36, 36));
    // The centre dot is inked either way; the picture is not the same once turned.
    EXPECT_GT(qAlpha(still.pixel(18, 18)), 200);
    EXPECT_NE(still, turned);
    // The ink is the tray's: a light symbol for a dark panel.
    const QImage light = statusSymbolImage(18, 0, 1, trayInk(true), 2);
    EXPECT_GT(qRed(light.pixel(18, 18)), 200);
    // Three cells of 36 pixels on mid grey, so that the black symbols and the light one can all be
    // seen in the same picture.
    QImage strip(36 * 3, 36, QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(128, 128, 128));
    QPainter painter(&strip);
    painter.drawImage(QRectF(0, 0, 36, 36), still);
    painter.drawImage(QRectF(36, 0, 36, 36), turned);
    painter.drawImage(QRectF(72, 0, 36, 36), light);
    // Painting has to end before the image is saved, as a painter must not be active on it any
    // longer.
    painter.end();
    keep(strip, "symbol");
}

// The callbacks keep references to the configuration, the app rings and `copies`, and the services
// use the given clock, so all four must outlive the sheet.
DuziTroubleshootingServices sheetServices(FakeScheduler& clock, const DuziConfiguration& configuration,
                                          const DuziAppProfileSet& appRings, std::vector<std::string>& copies)
{
    return DuziTroubleshootingServices{
        .scheduler = clock,
        .facts =
            [&configuration, &appRings] {
                // Built anew on each call, so the sheet sees the configuration as it is at that
                // moment. Desktop access keeps its defaults, which the report prints as
                // "Accessibility bus: not running".
                DuziTroubleshootingFacts facts;
                facts.global = &configuration;
                facts.live = &configuration;
                facts.appRings = &appRings;
                facts.trustedForInput = true;
                facts.version = "1.4";
                facts.build = "57";
                facts.systemName = "Debian GNU/Linux 12 (bookworm)";
                return facts;
            },
        .opensAtLogin = [] { return false; },
        .fix = {},
        .watchPermissions = {},
        .unwatchPermissions = {},
        .copy = [&copies](const std::string& text) { copies.push_back(text); },
        .logsText = [](const std::string& report, std::function<void(std::string)> done) { done(report + "\nLOG"); },
        .openSupportPage = {},
    };
}

TEST(DuziHelpSheets, TroubleshootingCopiesTheReportAndBothSheetsDraw)
{
    application();
    // The clock and `copies` serve both rounds and are declared outside the loop, so they are
    // still there when each round's window takes its sheets down.
    FakeScheduler clock;
    DuziConfiguration configuration;
    configuration.groups.push_back(DuziGroup{});
    const DuziAppProfileSet appRings;
    std::vector<std::string> copies;
    for (const bool dark : {true, false}) {
        KitWidget window;
        window.environmentValues().dark = dark;
        int closed = 0;
        auto* sheet = new DuziTroubleshootingSheet(sheetServices(clock, configuration, appRings, copies), [&closed] { ++closed; },
                                                   &window);
        window.resize(DuziPopoutFrame::side, DuziPopoutFrame::side);
        // Shown and given a turn of the event loop, so that pending layout and paint work is done
        // before the grab.
        window.show();
        QApplication::processEvents();
        keep(window.grab().toImage(), dark ? "troubleshooting-dark" : "troubleshooting-light");
        sheet->copyReport();
        EXPECT_TRUE(sheet->copied());
        // Just past two seconds on the fake clock, by which time the copied mark must have
        // cleared; no real waiting is involved.
        clock.advance(2.01);
        EXPECT_FALSE(sheet->copied());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape calls the close callback once. The sheet does not have to vanish by itself, which
        // is why it is hidden by hand further down.
        QApplication::sendEvent(sheet, &escape);
        EXPECT_EQ(closed, 1);

        // One release has a date, a bold opening and a plain entry; the other has neither date nor
        // entries, so the sparse case is drawn too.
        auto* changelog = new DuziChangelogSheet(
            {{"1.4", true, 1.7e9, {{std::string("New"), {{"**Faster rings:** They open sooner.", true}, {"Smaller", true}}}}},
             {"1.3", false, std::nullopt, {}}},
            [] {}, &clock, &window);
        // Both sheets share one window, so the first is hidden to keep it out of the changelog
        // picture. A child added to a window that is already visible stays hidden until it is
        // shown itself.
        sheet->hide();
        changelog->show();
        QApplication::processEvents();
        keep(window.grab().toImage(), dark ? "changelog-dark" : "changelog-light");
    }
    // One copy for each scheme. This must stop the test on failure, since the next line reads the
    // first element.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies[0].starts_with(DuziBrand::name + " 1.4 (build 57)\nDebian GNU/Linux 12 (bookworm)\nAccessibility bus: not running\n"));
}

} // namespace
} // namespace vorn
