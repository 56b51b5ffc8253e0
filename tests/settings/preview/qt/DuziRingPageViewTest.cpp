// The rings page drawn offscreen over the fake controller: the preview card with the ring drawn by
// the designs' own pieces, its counters and strip, a seat clicked into the slot card's column, the +
// chip, a ring removed through its badge and its confirmation then brought back with Ctrl+Z, and the
// toast after a seat was removed in the preview (sliding in and out), the screen-recording hint with
// its two buttons, the fill offer and the app-ring note; the zoom easing to a new scale and the
// counters row sliding as a layer comes and goes; resting controls keeping their pictures. Renders are kept under test-artifacts.

#include <gtest/gtest.h>

#include "duzi/view/DuziHaloHoverConcept.h"

#include "../PreviewTestHosts.h"
#include "PreviewQtApplication.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/DuziPillChip.h"
#include "kit/qt/VDButton.h"
#include "icons/qt/DuziSymbolGlyph.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitSymbols.h"
#include "settings/preview/qt/DuziPreviewPill.h"
#include "settings/preview/qt/DuziHistoryRouting.h"
#include "settings/preview/qt/DuziStructureCountsView.h"
#include "settings/preview/qt/DuziRemovedToastView.h"
#include "settings/preview/qt/DuziRestingPicture.h"
#include "settings/preview/qt/DuziScaleFadeEffect.h"
#include "settings/preview/qt/DuziRingPageView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"
#include "settings/preview/qt/DuziPreviewCard.h"
#include "settings/wallpaper/DuziWallpaperCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>

#include <filesystem>

namespace vorn {
namespace {

using test::ringNamed;

// The switcher's view of a desktop without app rings: no recent or front app, and a watcher that
// is never told of a change.
class NoApps final : public DuziSwitcherHost {
public:
    const DuziAppProfileSet& appProfiles() const override { return set; }
    std::vector<std::string> recentOrder() const override { return {}; }
    std::optional<std::string> frontmostApp(const std::function<bool(const std::string&)>&) const override
    {
        return std::nullopt;
    }
    bool chosenByHand() const override { return false; }
    bool followedOnOpen() const override { return true; }
    void setFollowedOnOpen() override {}
    std::optional<std::string> lastDuziTarget() const override { return std::nullopt; }
    Published<std::uint64_t>& duziOpenStamp() override { return stamp; }
    Subscription watchFrontApp(std::function<void()>) override { return {}; }
    // Open to the tests, which add profiles here to bring app rings in.
    DuziAppProfileSet set;
    Published<std::uint64_t> stamp{0};
};

// Sends the press and the release straight to the widget, at a point in its own coordinates. Both
// are handled before the call returns, and whatever lies over the widget does not catch them.
void clickRingPage(QWidget* widget, QPointF at)
{
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// Handling one event can post others, such as a layout followed by a paint, so the queue is run
// several times. Neither the fake scheduler nor the test's animation clock moves meanwhile.
void settle()
{
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// The ring view runs on the scheduler's clock; the pictures are taken once its arrival has played.
void letTheRingArrive(FakeScheduler& clock)
{
    // 40 steps of 0.05 are two seconds of the scheduler's time. Small steps let the ring's frames
    // run one after another instead of jumping to the end.
    for (int i = 0; i < 40; ++i) {
        clock.advance(0.05);
        QApplication::processEvents();
    }
}

QImage keep(QWidget& widget, const std::string& name, QColor page = QColor(236, 236, 240))
{
    // The settings window's light page under the card, unless another is given.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(page);
    // The kit's controls fill their paint caches on their first paint; the picture is the second.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Filled again, or half-transparent parts would lie on top of the first pass and come out too
    // dense.
    image.fill(page);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / name).string()));
    return image;
}

// A filled seat with an id of its own. Its target uses the reserved .invalid domain, which does
// not resolve.
DuziAction app(const std::string& title)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::link;
    slot.title = title;
    slot.target = "https://example.invalid/" + title;
    return slot;
}

// Builds the whole page over the fake controller, with two rings of the user: Main with eight
// filled seats and Work with six that are left unfilled. Pages refer to the members here, so a
// page has to go before the fixture does.
class DuziRingPageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureApplication();
        // Captions and notes contain the brand's name, and it is global, so it is set before
        // anything is built.
        DuziBrand::name = "Vorn";
        // The program draws the capsules' symbols with the icon library; so do these pictures.
        setSymbolGlyphProvider([](QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
            return paintSymbolGlyph(painter, name, box, colour, nullptr);
        });
        DuziConfiguration configuration;
        DuziGroup main = ringNamed("Main", 8);
        const char* titles[] = {"Files", "Mail", "Music", "Notes", "Photos", "Terminal", "Web", "Chat"};
        for (std::size_t i = 0; i < 8; ++i) main.layers[0].slots[i] = app(titles[i]);
        DuziGroup work = ringNamed("Work", 6);
        work.symbol = "star";
        configuration.groups = {main, work};
        services.controller.live.set(configuration);
        view = services.makeView();
        view->selectGroup(main.id);
        // Keeps a reference to the view: whoever replaces the view must make the operations anew.
        operations = std::make_unique<DuziRingOperations>(*view, history, prompts);
    }

    // Opens a page on one sub-tab, shown and with the ring's arrival played to its end, so tests
    // begin from a ring at rest.
    std::unique_ptr<DuziRingPageView> makePage(int subTab)
    {
        // The history is passed twice because it is both the editing host and the undo history.
        // The nullptr stands where cardOver passes its wallpaper cache: these cards have none.
        DuziPreviewCardServices card{*view, *operations, history, history, apps, pieces, [this] { return &prompts; }, nullptr,
                                     [] { return true; }, chooseSymbol, appActions, openFillSheet};
        // Instead of the real hosted pages a label with the title appears, and the request is
        // noted so that tests can tell which page a tab asked for.
        auto page = std::make_unique<DuziRingPageView>(card, subTab, [this](DuziHostedView hosted, QWidget* parent) {
            hostedAsked.push_back(hosted);
            auto* label = new QLabel(QString::fromStdString(hostedViewTitle(hosted).toStdString()), parent);
            label->setMinimumSize(300, 200);
            label->setStyleSheet("background: white; border-radius: 12px; padding: 16px;");
            return label;
        });
        page->resize(1000, 520);
        page->show();
        settle();
        letTheRingArrive(services.scheduler);
        return page;
    }

    test::SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view;
    test::RecordingHistory history{services.controller};
    DuziPromptCenter prompts;
    std::unique_ptr<DuziRingOperations> operations;
    NoApps apps;
    DuziDesignKit pieces;
    std::vector<DuziHostedView> hostedAsked;
    DuziAppChipActions appActions;
    // Left empty here. The test that needs it sets it before it makes its page, as it does with
    // the fill action.
    std::function<void(const Uuid&)> openFillSheet;
    std::vector<Uuid> symbolAsked;
    std::function<void(const Uuid&)> chooseSymbol = [this](const Uuid& id) { symbolAsked.push_back(id); };
};

// The opacity a history disc is drawn at: its holder's.
double opacityOf(QWidget* widget)
{
    // The effect sits on the button's parent, so the button itself would show none. A holder
    // without an effect is drawn in full.
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->parentWidget()->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// A real double click arrives as press, release, double click, release. The single click comes
// first here as well, so the widget passes through both reactions.
void doubleClick(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    clickRingPage(widget, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}


// A desktop picture that is taken when the test says so.
struct LaterCapturer final : DuziDesktopCapturer {
    void capture(const DuziWallpaperScreen&, DuziWallpaperImageDone done) override
    {
        // 4 by 4 pixels of four bytes, all of one value: these tests need a picture to arrive, not
        // what is on it.
        DesktopPictureImage image{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)};
        done(image);
    }
};
// Reports the screen-recording grant as given, so the wallpaper cache may use the capturer.
struct GrantedCapture final : DuziScreenCaptureAccess {
    bool preflight() override { return true; }
};
// No picture is found in a file, which leaves the capturer as the source.
struct NoPictureFiles final : DuziWallpaperFileLoader {
    void load(const DuziWallpaperPick&, DuziWallpaperImageDone done) override { done(std::nullopt); }
};
// One visible window on one 1920 by 1080 screen, so the cache has a screen to take the picture of.
struct ShownWindow final : DuziSettingsWindowProbe {
    std::optional<DuziWallpaperScreen> settingsWindowScreen() override
    {
        return DuziWallpaperScreen{{"DP-1", false, 1920, 1080}, {0, 0, 1920, 1080}};
    }
    bool settingsWindowIsVisible() override { return true; }
};

// The kit's animations on a clock the test moves.
class DuziPreviewMotionTest : public DuziRingPageViewTest {
protected:
    // The clock is replaced after the base has built its objects, and before a test makes its
    // page.
    void SetUp() override
    {
        DuziRingPageViewTest::SetUp();
        KitAnimator::setClock([this] { return now; });
    }
    // The animator's clock is shared by the whole program and its function holds this fixture, so
    // it must be taken back before the fixture is gone.
    void TearDown() override { KitAnimator::setClock({}); }
    // The animators tick on a real 16 ms timer; each step lets one tick come.
    void advance(double seconds, double step = 0.02)
    {
        // The small slack absorbs the rounding of the repeated sum: advance(0.1) takes five steps
        // of 0.02, where a sum a hair below 0.1 would otherwise add a sixth.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            now += step;
            // Both clocks move by the same step, so timers on the scheduler and the kit's
            // animations stay in time with each other.
            services.scheduler.advance(step);
            // The wait is real time, a little longer than the 16 ms timer, however large the step
            // is on the test's clock.
            QElapsedTimer tick;
            tick.start();
            while (tick.elapsed() < 18) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    // A window without the screen-capture grant, whose allow button the user refuses.
    void withoutGrant()
    {
        // Replaces the fixture's view, so it has to run before a page is made. The last callback
        // counts how often the privacy settings are opened.
        view = std::make_unique<DuziSettingsView>(DuziSettingsViewServices{
            services.controller, services.defaults, services.scheduler, services.jump, services.glow, services.interface,
            services.log, [] { return false; }, true, [] { return false; }, [this] { ++panesOpened; }});
        view->selectGroup(services.controller.live.value().groups.front().id);
        // The old operations refer to the view that was just replaced.
        operations = std::make_unique<DuziRingOperations>(*view, history, prompts);
    }
    // An app ring whose copy of Work is empty.
    Uuid addAppWithEmptyWork(const std::string& name)
    {
        const DuziConfiguration& main = services.controller.live.value();
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = name;
        // Both rings are taken as they stand. Work was given no actions in SetUp, so the app's
        // copy of it has nothing in it.
        profile.configuration.groups = {main.groups[0], main.groups[1]};
        apps.set.isEnabled = true;
        apps.set.profiles.push_back(profile);
        DuziAppAssignment assignment;
        assignment.bundleID = name + ".desktop";
        assignment.name = name;
        assignment.profileID = profile.id;
        apps.set.assignments.push_back(assignment);
        // The switcher and the controller each keep app rings, and both need this one: the first
        // to offer it, the second to edit it.
        services.controller.appRings[profile.id] = profile.configuration;
        return profile.id;
    }

    // A preview card over the desktop picture `capturer` takes, once its cache is started.
    struct PictureCard {
        // The cache and the card refer to the members above them, so the order matters twice: they
        // are made last and destroyed first. They are optional so that they can be built in place,
        // once the struct has its final address.
        GrantedCapture access;
        NoPictureFiles files;
        ShownWindow windows;
        std::optional<DuziWallpaperCache> wallpaper;
        std::optional<DuziPreviewCard> card;
    };
    std::unique_ptr<PictureCard> cardOver(DuziDesktopCapturer& capturer)
    {
        // On the heap, because the cache and the card keep references into this struct.
        auto made = std::make_unique<PictureCard>();
        made->wallpaper.emplace(DuziWallpaperCacheServices{services.scheduler, made->access, capturer, made->files, made->windows,
                                                           [] { return DuziWallpaperEnvironment{}; }});
        // The cache is given but not started, so a test decides when the picture comes.
        made->card.emplace(DuziPreviewCardServices{*view, *operations, history, history, apps, pieces, [this] { return &prompts; },
                                                   &*made->wallpaper, [] { return true; }, chooseSymbol, appActions, openFillSheet});
        return made;
    }

    double now = 100;
    int panesOpened = 0;
};

// Follows one path through the page: a centred card, a click on a drawn seat, the selection in the
// view, then the slot card in its column.
TEST_F(DuziRingPageViewTest, TheCardDrawsTheRingWithItsCountersAndStripAndAClickedSeatBringsTheSlotCard)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    ASSERT_NE(card, nullptr);
    // The card is laid out as 333 by 415 and drawn at 1.12: 372.96 rounds to 373 here, and 464.8
    // to 465 for the height.
    EXPECT_EQ(card->width(), static_cast<int>(std::lround(333 * 1.12)));
    EXPECT_EQ(card->height(), static_cast<int>(std::lround(415 * 1.12)));
    EXPECT_TRUE(page->layoutShown().centred);
    EXPECT_EQ(card->strip()->chips().size(), 4u) << "+, Work, Main, divider";
    letTheRingArrive(services.scheduler);
    EXPECT_EQ(card->counts()->steppers().size(), 2u) << "layers and the one layer's seats";
    EXPECT_GT(card->counts()->width(), 0);
    const QImage before = keep(*page, "preview-page.png");

    // The ring is drawn: the card's middle is not the bare plate all over.
    DuziViewWidget* ring = card->ringView();
    const DuziViewFrame& frame = ring->buildFrame();
    // The ring paints its seats itself, so there is no widget to look for. The seat is found
    // through the elements it describes for accessibility, by its title.
    const DuziAccessibleElement* seat = nullptr;
    for (const auto& element : frame.elements)
        if (element.role == DuziAccessibleElement::Role::button && element.label.find("Music") != std::string::npos)
            seat = &element;
    ASSERT_NE(seat, nullptr);
    // The point is worked out from the frame before the click is sent, since the click can make
    // the ring build another frame.
    clickRingPage(ring, QPointF(seat->frame.x + seat->frame.width / 2, seat->frame.y + seat->frame.height / 2));
    settle();
    // Music is the third title, so its seat is number 2, at 2 times 45 = 90°, which is why the
    // slot card comes up on the right.
    EXPECT_EQ(view->selectedSlot(), (DuziSlotIndex{0, 2}));
    settle();
    ASSERT_NE(page->slotCard(), nullptr);
    EXPECT_TRUE(page->layoutShown().cardRight) << "Music sits at 3 o'clock";
    EXPECT_FALSE(page->layoutShown().caption.has_value());
    letTheRingArrive(services.scheduler);
    keep(*page, "preview-page-slot.png");
}

TEST_F(DuziRingPageViewTest, ThePreviewRingReadsTheUsersDefaultsAsTheLiveRingDoes)
{
    // The halo design's hover variant is a setting of the defaults: the preview shows the one the user set.
    ASSERT_TRUE(services.defaults.setInteger(DuziHaloHoverConcept::key, 3));
    // The variant is stored before the page is made, so the ring finds it when it is built.
    auto page = makePage(0);
    DuziViewWidget* ring = page->card()->ringView();
    // Compares addresses: the preview must hold the very same defaults, not a copy that could fall
    // behind.
    EXPECT_EQ(ring->viewState().services().defaults, &services.defaults);
    EXPECT_EQ(DuziHaloHoverConcept::read(ring->viewState().services().defaults), 3);
}

// Runs add, remove, undo and redo through the real chips and keys, and reads the two history
// buttons after the steps: half opacity means there is nothing to do in that direction.
TEST_F(DuziRingPageViewTest, ThePlusChipAddsARingAndTheBadgeRemovesOneThatCtrlZBringsBack)
{
    auto page = makePage(0);
    DuziSwitcherStripView* strip = page->card()->strip();
    // Nothing to undo or redo: both buttons at half opacity.
    EXPECT_DOUBLE_EQ(opacityOf(page->card()->undoButton()), 0.5);
    EXPECT_DOUBLE_EQ(opacityOf(page->card()->redoButton()), 0.5);
    DuziPillChip* add = strip->addChip();
    clickRingPage(add, QRectF(add->rect()).center());
    settle();
    ASSERT_EQ(services.controller.live.value().groups.size(), 3u);
    EXPECT_EQ(view->selectedGroupID(), services.controller.live.value().groups.back().id);
    settle();

    // Copied, because the removal changes the list it is read from.
    const Uuid work = services.controller.live.value().groups[1].id;
    QWidget* badge = strip->removeBadge(work);
    ASSERT_NE(badge, nullptr);
    clickRingPage(badge, QRectF(badge->rect()).center());
    // The badge asks before it removes. Stopping here keeps the title below from being read out of
    // a dialog that is not there.
    ASSERT_TRUE(prompts.dialog().value());
    EXPECT_NE(prompts.dialog().value()->title.find("Work"), std::string::npos) << prompts.dialog().value()->title;
    prompts.confirm("");
    settle();
    EXPECT_EQ(services.controller.live.value().groups.size(), 2u);
    EXPECT_DOUBLE_EQ(opacityOf(page->card()->undoButton()), 1.0) << "a removal to undo";
    EXPECT_DOUBLE_EQ(opacityOf(page->card()->redoButton()), 0.5);
    // false asks for undo and true for redo; the result tells whether the key was used.
    EXPECT_TRUE(routeHistoryKey(false, history));
    settle();
    // One undo uses up the history, so adding the ring was not a step of its own.
    EXPECT_DOUBLE_EQ(opacityOf(page->card()->undoButton()), 0.5);
    EXPECT_DOUBLE_EQ(opacityOf(page->card()->redoButton()), 1.0) << "and it can be redone";
    ASSERT_EQ(services.controller.live.value().groups.size(), 3u);
    // The ring returns to its old place between Main and the new one, not to the end of the list.
    EXPECT_EQ(services.controller.live.value().groups[1].name, "Work");
    EXPECT_TRUE(routeHistoryKey(true, history)) << "and Ctrl+Shift+Z takes it away again";
    EXPECT_EQ(services.controller.live.value().groups.size(), 2u);
}

// Each double click must ask for the symbol exactly once, though a single click has reached the
// chip before it.
TEST_F(DuziRingPageViewTest, DoubleClickingARingChipSelectsItAndOpensItsSymbolChoice)
{
    auto page = makePage(0);
    DuziSwitcherStripView* strip = page->card()->strip();
    const auto& rings = services.controller.live.value().groups;
    // Main is selected at the start, so taking Work first makes the selection really change both
    // times.
    for (const Uuid& id : {rings[1].id, rings[0].id}) { // a ring chip, then the first ring's
        symbolAsked.clear();
        DuziPillChip* chip = strip->ringChip(id);
        ASSERT_NE(chip, nullptr);
        doubleClick(chip);
        settle();
        EXPECT_EQ(symbolAsked, (std::vector<Uuid>{id}));
        EXPECT_EQ(view->selectedGroupID(), id);
    }
}

// Takes a seat away the way the drawn ring does, by calling the view's own removal, and uses the
// toast's button to bring it back.
TEST_F(DuziRingPageViewTest, RemovingASeatInThePreviewShowsTheToastUntilItsUndo)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    const Uuid main = services.controller.live.value().groups[0].id;
    ASSERT_TRUE(card->ringView()->viewState().view());
    card->ringView()->viewState().view()->onRemove(main, {0, 3});
    settle();
    EXPECT_TRUE(card->toast().visible());
    EXPECT_TRUE(card->toastView()->isVisible());
    EXPECT_GE(card->toastView()->width(), card->strip()->width()) << "as wide as the strip at least";
    letTheRingArrive(services.scheduler);
    // The toast's spring on the real clock: in place well within half a second.
    QElapsedTimer slide;
    slide.start();
    while (slide.elapsed() < 500) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    keep(*page, "preview-toast.png");
    clickRingPage(card->toastView()->undoButton(), QRectF(card->toastView()->undoButton()->rect()).center());
    settle();
    EXPECT_FALSE(card->toastView()->isVisible());
    // The eighth seat is back, so the button undid the removal and did not just close the toast.
    EXPECT_EQ(services.controller.live.value().groups[0].layers[0].slots.size(), 8u);
}

TEST_F(DuziRingPageViewTest, TheLayerCountersPlusAddsALayerAndTheCountersStayOnTheCard)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    DuziCountStepper* layers = card->counts()->steppers().front();
    // The plus is at the right end of the counter, in a square as wide as the counter is high, so
    // its middle lies half the height in from the edge.
    clickRingPage(layers, QPointF(layers->width() - layers->height() / 2.0, layers->height() / 2.0));
    // The new layer brings another counter and the row is laid out again, which takes more turns
    // of the event queue than a plain click.
    for (int i = 0; i < 3; ++i) settle();
    ASSERT_EQ(services.controller.live.value().groups[0].layers.size(), 2u);
    letTheRingArrive(services.scheduler);
    settle();
    EXPECT_EQ(card->counts()->steppers().size(), 3u) << "layers and two seat counters";
    EXPECT_TRUE(card->counts()->isVisible());
    const QRect counts = card->counts()->geometry();
    EXPECT_GT(counts.width(), 100);
    EXPECT_GT(counts.height(), 10);
    EXPECT_TRUE(card->rect().contains(counts)) << counts.x() << "," << counts.y() << " " << counts.width() << "x" << counts.height();
    keep(*page, "preview-two-layers.png");
}

// The card drawn into a picture, as the window draws it.
QImage drawn(QWidget& widget)
{
    // Paints once and saves nothing. The tests that ask what the latest paint did depend on that,
    // as keep paints twice.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(QColor(236, 236, 240));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The greatest difference in one colour channel, with transparency left out. The area must lie
// within both pictures; QRect's bottom and right are its last row and column, hence the <= in both
// loops.
int largestDifference(const QImage& a, const QImage& b, const QRect& area)
{
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            most = std::max({most, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    return most;
}

// A control at rest may show a stored picture of itself. The test checks that the picture is used,
// looks like the control, is renewed after a change and steps aside under the pointer.
TEST_F(DuziRingPageViewTest, RestingCountersAndHistoryButtonsKeepTheirPicturesUntilTheyChange)
{
    using Kept = DuziRestingPicture<DuziCountStepper>;
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    // The casts both reach the calls for the kept picture and prove that the card uses controls of
    // this kind.
    auto* seats = dynamic_cast<Kept*>(card->counts()->steppers()[1]);
    auto* undo = dynamic_cast<DuziRestingPicture<VDButton>*>(card->undoButton());
    ASSERT_NE(seats, nullptr);
    ASSERT_NE(undo, nullptr);
    // A control has to stay unchanged for a while before it counts as resting, and that is
    // measured in real time.
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 350) QApplication::processEvents(QEventLoop::AllEvents, 10);

    // At rest the kept pictures stand in for the controls, and look as the controls draw themselves.
    const auto compare = [&](const char* what) {
        drawn(*card); // a paint that finds no picture draws as usual and has one taken a turn later
        settle();
        const QImage kept = drawn(*card);
        EXPECT_TRUE(seats->drewKeptPicture()) << what;
        EXPECT_TRUE(undo->drewKeptPicture()) << what;
        // A busy control has to draw itself. This gives the second picture of the same state, to
        // hold against the kept one.
        seats->setBusy([] { return true; });
        undo->setBusy([] { return true; });
        const QImage own = drawn(*card);
        EXPECT_FALSE(seats->drewKeptPicture()) << what;
        // Made idle again, or the next comparison would never see a kept picture.
        seats->setBusy({});
        undo->setBusy({});
        const QRect area = card->counts()->geometry().united(card->undoButton()->parentWidget()->geometry());
        // A difference of 2 out of 255 allows for the rounding of going through a picture; a
        // missing or shifted part would be far above it.
        EXPECT_LE(largestDifference(kept, own, area), 2) << what;
        return kept;
    };
    const QImage eight = compare("eight seats");

    // Another seat count: the same counter reads it, from a picture drawn again.
    operations->setSlotCount(10, 0);
    settle();
    // Checked by address: had the counter been replaced, the pointer from above would be of no use
    // for the rest of the test.
    ASSERT_EQ(card->counts()->steppers()[1], seats) << "the counter stays";
    EXPECT_EQ(seats->shownText(), "10 slots");
    const QImage ten = compare("ten seats");
    // Asks for a clear difference within the counters, so an outdated picture that still read 8
    // slots would fail here.
    EXPECT_GT(largestDifference(eight, ten, card->counts()->geometry()), 40) << "not the old picture";

    // Under the pointer a control draws itself: its hover moves.
    QEvent enter(QEvent::Enter);
    // Sent directly, so the real pointer need not be over the window.
    QApplication::sendEvent(seats, &enter);
    drawn(*card);
    EXPECT_FALSE(seats->drewKeptPicture());
}

// The captions' places are card measures times 1.12: 52 gives 58.24 and so 58 on the work tab, and
// 16 gives 17.92 and so 18 on the look tab, where the caption stands higher.
TEST_F(DuziRingPageViewTest, CaptionsStandInTheCardUnderTheCountersAndNoRingsFadeTheRingUnderANote)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    ASSERT_TRUE(card->captionLabel()->isVisible());
    EXPECT_EQ(card->captionLabel()->text(), "Click a slot to set it up, drag to swap");
    EXPECT_EQ(card->captionLabel()->y(), static_cast<int>(std::lround(52 * 1.12)));
    EXPECT_GT(card->captionLabel()->y(), card->counts()->geometry().bottom()) << "under the counters";
    EXPECT_FALSE(card->secondCaptionLabel()->isVisible());
    EXPECT_FALSE(card->emptyNote()->isVisible());

    // A second page over the same view and services, which may exist beside the first. It is
    // closed before the layer count changes.
    auto look = makePage(1);
    DuziPreviewCard* lookCard = look->card();
    ASSERT_TRUE(lookCard->secondCaptionLabel()->isVisible());
    EXPECT_EQ(lookCard->captionLabel()->y(), static_cast<int>(std::lround(16 * 1.12)));
    EXPECT_EQ(lookCard->secondCaptionLabel()->text(), "Hover the group to open its fan") << "the last line only";
    EXPECT_GT(lookCard->secondCaptionLabel()->y(), lookCard->captionLabel()->geometry().bottom());
    keep(*look, "preview-look-captions.png");
    look.reset();

    // A second layer: no captions at all.
    operations->setLayerCount(2);
    settle();
    EXPECT_FALSE(card->captionLabel()->isVisible());

    // No rings: the ring fades and lets clicks through, under the note.
    DuziConfiguration none = services.controller.live.value();
    none.groups.clear();
    // Set directly and not as an edit, so there is no undo step. The selection is cleared next,
    // since its ring no longer exists.
    services.controller.live.set(none);
    view->selectGroup(std::nullopt);
    settle();
    settle();
    ASSERT_TRUE(card->emptyNote()->isVisible());
    EXPECT_EQ(card->emptyNote()->text(), "You have no rings. Press + to add the original Vorn ring.");
    // Clicks must not reach the seats of a ring that is drawn only as a backdrop for the note.
    EXPECT_TRUE(card->ringView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(card->counts()->isVisible()) << "no ring to count";
    ASSERT_NE(card->ringView()->graphicsEffect(), nullptr);
    letTheRingArrive(services.scheduler);
    keep(*page, "preview-no-rings.png");
}

// A look tab keeps the card and adds the look controls beside it; the last tabs give the whole
// page to one hosted view and build no card.
TEST_F(DuziRingPageViewTest, LookTabsHostTheLookControlsAndTheLastTabsTheirWholePages)
{
    auto look = makePage(2);
    EXPECT_TRUE(look->layoutShown().lookControls);
    // Searched for and not compared as a whole list, since here it matters only that the look
    // controls are among the requests.
    EXPECT_NE(std::find(hostedAsked.begin(), hostedAsked.end(), DuziHostedView::lookControls), hostedAsked.end());
    keep(*look, "preview-page-look.png");
    // Emptied so that the exact comparison below sees the requests of the second page alone.
    hostedAsked.clear();
    auto apps = makePage(8);
    EXPECT_EQ(apps->card(), nullptr);
    EXPECT_EQ(hostedAsked, (std::vector<DuziHostedView>{DuziHostedView::appRingsTab}));
}

// The card stays invisible until the picture is there. Otherwise it would appear with a bare plate
// and change under the user's eyes.
TEST_F(DuziPreviewMotionTest, TheCardWaitsForTheDesktopPictureAndThenFadesInOverAFifthOfASecond)
{
    LaterCapturer capturer;
    const auto made = cardOver(capturer);
    DuziPreviewCard& card = *made->card;
    DuziWallpaperCache& wallpaper = *made->wallpaper;
    card.show();
    settle();
    EXPECT_FALSE(card.revealed());
    EXPECT_EQ(card.shownOpacity(), 0.0);
    wallpaper.start();
    // The capture waits on the fake scheduler; running what is pending brings the picture without
    // moving the time.
    services.scheduler.runPending();
    settle();
    ASSERT_TRUE(card.revealed());
    // The fade has started, but the animation clock has not moved yet.
    EXPECT_LT(card.shownOpacity(), 0.2) << "it does not switch on at once";
    advance(0.1);
    EXPECT_GT(card.shownOpacity(), 0.3);
    EXPECT_LT(card.shownOpacity(), 0.95);
    // 0.1 and 0.14 make 0.24 s, past the 0.2 s of the fade.
    advance(0.14);
    EXPECT_EQ(card.shownOpacity(), 1.0);
    // An effect draws the card by way of a separate picture, so it has to go when it no longer
    // changes anything.
    EXPECT_EQ(card.graphicsEffect(), nullptr) << "drawn straight once in";
}

// A desktop picture of stripes and a slope, so that a ground cut in the wrong place or missing a layer
// shows.
struct StripedCapturer final : DuziDesktopCapturer {
    // Red changes every four pixels across, green rises by 4 a row and blue by 3 a column. The
    // greatest values are 188 and 189, so they fit into a byte, and a shift in either direction
    // changes the colour.
    void capture(const DuziWallpaperScreen&, DuziWallpaperImageDone done) override
    {
        DesktopPictureImage image{64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 255)};
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // Four bytes a pixel, row by row; the fourth stays at 255 from the filling above,
                // so the picture is opaque.
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>(4 * (y * 64 + x))];
                p[0] = static_cast<std::uint8_t>(x % 8 < 4 ? 40 : 220);
                p[1] = static_cast<std::uint8_t>(4 * y);
                p[2] = static_cast<std::uint8_t>(3 * x);
            }
        done(image);
    }
};

// Once the card is in, the ring paints what lies beneath it itself: a change of the ring repaints
// nothing of the desktop picture under it, and the card shows what it shows with the ring laid over
// the card's own layers.
TEST_F(DuziPreviewMotionTest, TheRingPaintsWhatLiesBeneathItSoItsChangesRepaintNothingUnderIt)
{
    StripedCapturer capturer;
    const auto made = cardOver(capturer);
    DuziPreviewCard& card = *made->card;
    DuziWallpaperCache& wallpaper = *made->wallpaper;
    card.show();
    wallpaper.start();
    services.scheduler.runPending();
    settle();
    // Past the 0.2 s fade, because the ring takes over its ground once the card is fully in.
    advance(0.3);
    letTheRingArrive(services.scheduler);
    ASSERT_TRUE(card.revealed());
    DuziViewWidget* ring = card.ringView();
    // With this attribute Qt leaves out painting what is under the widget, which is right only if
    // the ring fills all its pixels itself.
    ASSERT_TRUE(ring->testAttribute(Qt::WA_OpaquePaintEvent)) << "the ring paints every pixel of its own";

    // Beneath the ring only its own paints happen while it changes.
    struct Painted final : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    // A widget's children are listed in their stacking order, so the last one in view before the
    // ring is the layer directly beneath it.
    QWidget* plate = nullptr;
    for (QObject* child : card.children())
        if (child == ring) break;
        else if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden()) plate = widget;
    ASSERT_NE(plate, nullptr);
    plate->installEventFilter(&painted);
    // Selecting a seat makes the ring redraw, and the time that follows lets its motion play.
    view->selectSlot(DuziSlotIndex{0, 2});
    settle();
    advance(0.5);
    // The paint regions are in the plate's coordinates, so the ring's rectangle is moved into them
    // too.
    const QRect under = ring->geometry().translated(-plate->pos());
    EXPECT_FALSE(painted.region.intersects(under)) << "the layers under the ring were painted again";

    // A tick changes a few of the ring's pixels: the ring alone paints them, not the card nor the
    // layers laid over it (the outline over the whole card among them).
    struct Counted final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } others, ringPaints;
    card.installEventFilter(&others);
    // The ring and its own children are left out, for their paints are the expected ones.
    for (QWidget* widget : card.findChildren<QWidget*>())
        if (widget != ring && !ring->isAncestorOf(widget)) widget->installEventFilter(&others);
    ring->installEventFilter(&ringPaints);
    for (int tick = 0; tick < 3; ++tick) {
        // A small square in the middle, like the change of a tick. Settling after each update
        // keeps Qt from joining the three into one paint.
        ring->update(QRect(ring->width() / 2 - 20, ring->height() / 2 - 20, 40, 40));
        settle();
    }
    EXPECT_GE(ringPaints.paints, 3);
    EXPECT_EQ(others.paints, 0) << "the card's other widgets were painted again for the ring's pixels";

    // The same card with the ring laid over the card's layers as they paint themselves, in the pixels
    // of a window's backing store.
    const auto shown = [&card](const std::string& name) {
        keep(card, name, QColor(30, 30, 34));
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 30, 34));
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage grounded = shown("preview-ring-over-its-ground.png");
    // An empty ground and no mask take the ring back to being laid over the card's layers, which
    // is the look the ground has to match.
    ring->setGround(QImage());
    ring->clearMask();
    ASSERT_FALSE(ring->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage over = shown("preview-ring-over-the-card.png");
    // One step of rounding is allowed, in the part of the ring that lies within the card.
    EXPECT_LE(largestDifference(grounded, over, ring->geometry() & card.rect()), 1);
}

// Runs the toast through its whole life: in on a spring, four seconds in place, out on an ease. A
// second removal is then undone, which must skip the way out.
TEST_F(DuziPreviewMotionTest, TheToastSlidesUpWithASpringLeavesAfterFourSecondsAndGoesAtOnceOnUndo)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    const Uuid main = services.controller.live.value().groups[0].id;
    // The toast comes to rest where the strip stands, so the strip's top is its goal.
    const int restingTop = card->strip()->y();
    card->ringView()->viewState().view()->onRemove(main, {0, 3});
    settle();
    EXPECT_LT(card->toastAmount(), 0.05) << "it starts below the card's edge";
    EXPECT_GT(card->toastView()->y(), restingTop);
    advance(0.1);
    const double early = card->toastAmount();
    EXPECT_GT(early, 0.2);
    EXPECT_LT(early, 1.0);
    advance(0.6);
    EXPECT_NEAR(card->toastAmount(), 1.0, 0.01);
    EXPECT_EQ(card->toastView()->y(), restingTop);

    // One single step of 3.2 s. With the 0.1 and 0.6 before it this is 3.9 s, just short of the
    // four seconds.
    advance(3.2, 3.2);
    EXPECT_TRUE(card->toast().visible()) << "4 s after the removal, not before";
    EXPECT_TRUE(card->toastView()->isVisible());
    // Reaches 4.4 s: the toast is dismissed at 4 s and its 0.25 s slide has ended as well.
    advance(0.5);
    EXPECT_FALSE(card->toast().visible());
    EXPECT_FALSE(card->toastView()->isVisible()) << "slid out after the 0.25 s ease";

    // The first removal was not undone, so this one also shows that a toast comes back after an
    // earlier one ran out.
    card->ringView()->viewState().view()->onRemove(main, {0, 2});
    settle();
    advance(0.5);
    ASSERT_TRUE(card->toastView()->isVisible());
    clickRingPage(card->toastView()->undoButton(), QRectF(card->toastView()->undoButton()->rect()).center());
    settle();
    EXPECT_FALSE(card->toastView()->isVisible()) << "Undo takes it away without the slide";
    // The clock has not moved since the click, so the amount was set to 0 and not animated there.
    EXPECT_EQ(card->toastAmount(), 0.0);
}

// Shrinking the ring also shrinks the reach that is measured from it. The fit has to take that
// into account, or it would swing between small and full size.
TEST_F(DuziPreviewMotionTest, AnOpenFanShrinksTheRingOnASpringAndItsShrunkReachKeepsThatSize)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    // A fan reaching well below the card, as the view measures it in its pixels.
    const Box reach{-100, -100, 200, 400};
    card->ringView()->viewState().view()->onPreviewFanReach(reach);
    settle();
    const double fit = card->fanFit();
    // The bounds only make sure that the fan really forces a smaller ring; the exact fit follows
    // from the card's size.
    ASSERT_LT(fit, 0.9);
    ASSERT_GT(fit, 0.5);
    advance(0.1);
    EXPECT_LT(card->shownFit(), 1.0);
    EXPECT_GT(card->shownFit(), fit) << "on its way, not there at once";
    advance(1.0);
    EXPECT_NEAR(card->shownFit(), fit, 1e-3);

    // Drawn smaller, the same fan measures smaller by that fit: the fit must stay, not bounce to 1.
    const double drawn = card->shownFit();
    card->ringView()->viewState().view()->onPreviewFanReach(
        Box{reach.x * drawn, reach.y * drawn, reach.width * drawn, reach.height * drawn});
    settle();
    EXPECT_NEAR(card->fanFit(), fit, 1e-3);
    // No reach means the fan has closed. The fit lasts 0.2 s longer at least, so moving from one
    // fan to the next need not make the ring jump.
    card->ringView()->viewState().view()->onPreviewFanReach(std::nullopt);
    advance(0.2);
    EXPECT_NEAR(card->fanFit(), fit, 1e-3) << "kept a moment after the fan closed";
    advance(1.0);
    EXPECT_EQ(card->fanFit(), 1.0);
    EXPECT_NEAR(card->shownFit(), 1.0, 1e-3);
}

// A change of the ring's scale is followed by an eased zoom of 0.2 s, while a change of the layer
// count sets the zoom directly.
TEST_F(DuziPreviewMotionTest, AnotherScaleEasesTheZoomInWhileAnotherLayerCountTakesItAtOnce)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    EXPECT_EQ(card->shownZoom(), 1.0) << "the ring fits without a zoom at its own scale";

    // A smaller ring scale puts the ring under the least drawing scale: the rest is a zoom, eased.
    DuziConfiguration smaller = services.controller.live.value();
    // Small enough that the drawing scale reaches its lower limit, since above it no zoom is
    // needed.
    smaller.scale = 0.6;
    services.controller.live.set(smaller);
    settle();
    advance(0.1);
    const double midway = card->shownZoom();
    // 0.3 s in all, so the zoom has reached its goal and can serve as the measure for the value
    // taken midway.
    advance(0.2);
    const double zoom = card->shownZoom();
    ASSERT_LT(zoom, 0.9);
    EXPECT_LT(midway, 1.0);
    EXPECT_GT(midway, zoom) << "on its way, not there at once";
    // The share of the way covered at half time. If the zoom went to 0.8 and stood at 0.85 midway,
    // this would be 0.15 / 0.2 = 0.75; an even motion would give 0.5.
    EXPECT_GT((1 - midway) / (1 - zoom), 0.5) << "an ease-out covers most of the way in its first half";
    advance(0.2);
    EXPECT_EQ(card->shownZoom(), zoom) << "there after 0.2 s";

    // A second layer changes the zoom too, but without a motion.
    operations->setLayerCount(2);
    settle();
    // Read without moving the clock, so a lower zoom here must have been set at once; the same
    // value 0.3 s later confirms that nothing was still under way.
    const double twoLayers = card->shownZoom();
    EXPECT_LT(twoLayers, zoom - 0.01);
    advance(0.3);
    EXPECT_EQ(card->shownZoom(), twoLayers);
    keep(*page, "preview-zoomed-two-layers.png");
}

// Follows one counter from its arrival to its removal. The row's motion and the counter's fade
// must run together, and a kept picture must not be taken in between.
TEST_F(DuziPreviewMotionTest, ANewLayersCounterScalesAndFadesInWhileTheRowSlidesOnASpring)
{
    auto page = makePage(0);
    DuziStructureCountsView* counts = page->card()->counts();
    ASSERT_EQ(counts->steppers().size(), 2u);
    // The first counter's left edge shows the slide: the row is centred, so another counter pushes
    // its start to the left.
    const int layersBefore = counts->steppers()[0]->x();

    operations->setLayerCount(2);
    settle();
    ASSERT_EQ(counts->steppers().size(), 3u);
    EXPECT_LT(counts->motion(), 0.05);
    EXPECT_NEAR(counts->steppers()[0]->x(), layersBefore, 1) << "the row starts where it stood";
    // Gives the effect while a counter is coming or going, and null when it is drawn as it is.
    const auto look = [](QWidget* widget) { return dynamic_cast<DuziScaleFadeEffect*>(widget->graphicsEffect()); };
    ASSERT_NE(look(counts->steppers()[2]), nullptr) << "the new counter comes in";
    EXPECT_NEAR(look(counts->steppers()[2])->scale(), 0.9, 0.01);
    EXPECT_LT(look(counts->steppers()[2])->opacity(), 0.05);
    EXPECT_EQ(look(counts->steppers()[1]), nullptr) << "the counter that stays is drawn as it is";

    advance(0.1);
    // Held mid-way longer than a control needs to come to rest: it must not keep a picture of
    // itself half faded.
    QElapsedTimer hold;
    // Real time passes while the test's clock stands still, so the motion stays where it is even
    // though the animators tick.
    hold.start();
    while (hold.elapsed() < 350) QApplication::processEvents(QEventLoop::AllEvents, 10);
    drawn(*page);
    settle();
    const double midway = counts->motion();
    EXPECT_GT(midway, 0.3);
    EXPECT_LT(midway, 0.99);
    const int layersMidway = counts->steppers()[0]->x();
    ASSERT_NE(look(counts->steppers()[2]), nullptr);
    // The opacity is the row's motion itself, so the two cannot drift apart.
    EXPECT_NEAR(look(counts->steppers()[2])->opacity(), midway, 0.02);
    keep(*page, "preview-counts-entering.png");
    advance(0.6);
    EXPECT_NEAR(counts->motion(), 1.0, 1e-6);
    const int layersAfter = counts->steppers()[0]->x();
    EXPECT_LT(layersAfter, layersBefore) << "the wider row starts further left";
    EXPECT_LT(layersMidway, layersBefore);
    EXPECT_GT(layersMidway, layersAfter);
    EXPECT_EQ(look(counts->steppers()[2]), nullptr) << "in place, drawn as it is";
    auto* entered = dynamic_cast<DuziRestingPicture<DuziCountStepper>*>(counts->steppers()[2]);
    ASSERT_NE(entered, nullptr);
    drawn(*page);
    settle();
    const QImage kept = drawn(*page);
    EXPECT_TRUE(entered->drewKeptPicture());
    // Same comparison as for the resting counters: busy forces the counter's own drawing, against
    // which its kept picture is held.
    entered->setBusy([] { return true; });
    const QImage own = drawn(*page);
    entered->setBusy({});
    // The pictures show the whole page, so the counter's place is carried over from the row to the
    // page.
    const QRect area(counts->mapTo(page.get(), entered->pos()), entered->size());
    EXPECT_LE(largestDifference(kept, own, area), 2) << "its kept picture is the counter in full";

    // The layer taken away again: its counter shrinks and fades where it stood, then goes.
    operations->setLayerCount(1);
    settle();
    ASSERT_EQ(counts->steppers().size(), 2u);
    // A QPointer turns null when its widget is deleted, so the check at the end can tell a deleted
    // counter from a hidden one.
    QPointer<DuziCountStepper> leaving = counts->leaving();
    ASSERT_NE(leaving, nullptr);
    // With one layer left the remaining counter reads in plain words again, but the leaving one
    // keeps its layer number until it is gone.
    EXPECT_EQ(leaving->shownText(), "2: 8") << "it keeps reading what it read";
    advance(0.1);
    ASSERT_NE(look(leaving), nullptr);
    EXPECT_GT(look(leaving)->opacity(), 0.01);
    EXPECT_LT(look(leaving)->opacity(), 0.7);
    EXPECT_LT(look(leaving)->scale(), 0.99);
    advance(0.6);
    settle();
    // Outside a running event loop processEvents does not carry out deleteLater, so the deletion
    // is called for explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(counts->leaving(), nullptr);
    EXPECT_TRUE(leaving.isNull()) << "gone once faded";
    EXPECT_NEAR(counts->steppers()[0]->x(), layersBefore, 1);
}

// Takes the hint through its three states: the offer, the request to reopen after a refusal, and
// gone for good through its cross.
TEST_F(DuziPreviewMotionTest, TheHintOffersAllowThenAsksForAReopenAndItsCrossDismissesIt)
{
    // Before the page is made, since it replaces the view and the operations the page refers to.
    withoutGrant();
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    advance(0.3);
    DuziPreviewPill* hint = card->hintPill();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->content().text, "See your real desktop here");
    // 70 times 1.12 is 78.4, so the pill starts at 78.
    EXPECT_EQ(hint->y(), static_cast<int>(std::lround(70 * 1.12)));
    EXPECT_EQ(hint->content().actionTitle, "Allow…");
    EXPECT_TRUE(hint->toolTip().startsWith("Vorn only reads the wallpaper"));
    keep(*page, "preview-hint.png");
    keep(*page, "preview-hint-dark.png", QColor(30, 30, 34));

    clickRingPage(hint, hint->actionRect().center() + QPointF(1, 0.5));
    settle();
    EXPECT_EQ(panesOpened, 1) << "refused: the privacy settings open";
    // The same pill changes its words, and without an action title it has just the cross left to
    // click.
    EXPECT_EQ(hint->content().text, "Allow it, then reopen Vorn");
    EXPECT_TRUE(hint->content().actionTitle.isEmpty());
    advance(0.2);
    keep(*page, "preview-hint-asked.png");

    clickRingPage(hint, hint->dismissRect().center() + QPointF(1, 0.5));
    settle();
    advance(0.3);
    EXPECT_FALSE(hint->isVisible()) << "faded out";
    // The dismissal is written to the defaults, so it outlasts this page.
    EXPECT_EQ(services.defaults.integer(DuziSettingsView::kPreviewHintKey).value_or(-1), 1);

    auto look = makePage(2);
    advance(0.3);
    EXPECT_EQ(look->card()->hintPill(), nullptr) << "no hint on a look tab";
}

// An app whose copy of the selected ring is empty is offered for filling. While that app's ring is
// being edited, a note with its own button takes the offer's place.
TEST_F(DuziPreviewMotionTest, TheFillOfferOpensTheSheetAndTheNoteAsksToFillTheAppsCopy)
{
    withoutGrant();
    addAppWithEmptyWork("Mail");
    std::vector<Uuid> opened;
    // Both actions are set before the page is made, and they record what was asked for instead of
    // filling anything.
    openFillSheet = [&](const Uuid& ring) { opened.push_back(ring); };
    std::vector<std::string> filled;
    appActions.fill = [&](const std::string& appName, const Uuid&) { filled.push_back(appName); };
    const Uuid work = services.controller.live.value().groups[1].id;
    // Work is the ring with the empty copy; for Main there would be nothing to fill.
    view->selectGroup(work);
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    advance(0.3);
    ASSERT_NE(card->offerPill(), nullptr);
    ASSERT_TRUE(card->offerPill()->isVisible());
    EXPECT_EQ(card->offerPill()->content().text, "1 app to fill");
    // Two pills stand one below the other, at 70 and 100 of the card's measure; 100 times 1.12 is
    // 112. When the hint goes, the offer moves up to 78.
    EXPECT_EQ(card->offerPill()->y(), static_cast<int>(std::lround(100 * 1.12))) << "under the hint";
    keep(*page, "preview-fill-offer.png");
    keep(*page, "preview-fill-offer-dark.png", QColor(30, 30, 34));
    clickRingPage(card->hintPill(), card->hintPill()->dismissRect().center() + QPointF(1, 0.5));
    settle();
    advance(0.3);
    EXPECT_EQ(card->offerPill()->y(), static_cast<int>(std::lround(70 * 1.12))) << "in the hint's place once it went";
    clickRingPage(card->offerPill(), card->offerPill()->actionRect().center() + QPointF(1, 0.5));
    EXPECT_EQ(opened, std::vector<Uuid>{work});

    // Gone and back before its fade ended: the older fade must not hide it afterwards.
    apps.set.isEnabled = false;
    // Changing the app set tells nobody, so selecting no slot serves to make the card look at it
    // again.
    view->selectSlot(std::nullopt);
    settle();
    // Shorter than the fade, so the offer is wanted back while it is still on its way out.
    advance(0.06);
    apps.set.isEnabled = true;
    view->selectSlot(std::nullopt);
    settle();
    // Long enough for the end of the first fade to have come, which is when a leftover from it
    // would hide the pill.
    advance(0.3);
    EXPECT_TRUE(card->offerPill()->isVisible());
    EXPECT_NEAR(card->offerPill()->opacity(), 1.0, 1e-6);

    // Editing Mail's ring, shown for Work: the note instead of the offer.
    services.controller.editAppDuzi(apps.set.profiles.front().id);
    // The note depends on two things: the app ring being edited, and the user's ring it is shown
    // for, whose copy is the empty one.
    services.controller.shownFor = work;
    view->selectSlot(std::nullopt);
    settle();
    advance(0.3);
    EXPECT_FALSE(card->offerPill()->isVisible());
    ASSERT_NE(card->notePill(), nullptr);
    ASSERT_TRUE(card->notePill()->isVisible());
    EXPECT_EQ(card->notePill()->content().text, "Mail has nothing on Work yet");
    EXPECT_EQ(card->notePill()->toolTip(), "Until it is filled, Work opens Mail\u2019s own ring, in Work\u2019s look.");
    keep(*page, "preview-fill-note.png");
    keep(*page, "preview-fill-note-dark.png", QColor(30, 30, 34));
    clickRingPage(card->notePill(), card->notePill()->actionRect().center() + QPointF(1, 0.5));
    EXPECT_EQ(filled, std::vector<std::string>{"Mail"});
}

// The same key has two possible receivers. A focused text field comes first and undoes its typing;
// once the focus is gone, the key reaches the ring history.
TEST(DuziHistoryRoutingTest, CtrlZGoesToAFocusedTextFieldEvenWithRingEditsToUndo)
{
    test::ensureApplication();
    test::SettingsTestServices services;
    test::RecordingHistory history{services.controller};
    // One real ring edit, so there is something to undo that the text field could wrongly lose to.
    history.editRingsWithUndo([](DuziConfiguration& c) { c.groups.pop_back(); });
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    // insert goes into the field's own undo history, unlike setText, which would clear it.
    field->insert("abc");
    settle();
    // Stops here without focus, as the key would then go to the rings and the checks below would
    // mislead.
    ASSERT_TRUE(historyTextFieldFocused());
    EXPECT_TRUE(routeHistoryKey(false, history));
    EXPECT_EQ(field->text(), "") << "the typing was undone";
    EXPECT_EQ(history.undoStack.size(), 1u) << "the ring edit was not";
    field->clearFocus();
    window.setFocus();
    settle();
    EXPECT_TRUE(routeHistoryKey(false, history));
    EXPECT_EQ(history.undoStack.size(), 0u);
    // With both histories used up the key is reported as unused, so the caller can pass it on.
    EXPECT_FALSE(routeHistoryKey(false, history)) << "nothing left to undo";
}

} // namespace
} // namespace vorn
