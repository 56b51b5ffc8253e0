// The rings page drawn offscreen over the fake controller: the preview card with the ring drawn by
// the designs' own pieces, its counters and strip, a seat clicked into the slot card's column, the +
// chip, a ring removed through its badge and its confirmation then brought back with Ctrl+Z, and the
// toast after a seat was removed in the preview. Renders are kept under test-artifacts.

#include <gtest/gtest.h>

#include "../PreviewTestHosts.h"
#include "PreviewQtApplication.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "settings/kit/DuziPromptCenter.h"
#include "settings/kit/qt/DuziPillChip.h"
#include "settings/preview/qt/DuziHistoryRouting.h"
#include "settings/preview/qt/DuziStructureCountsView.h"
#include "settings/preview/qt/DuziRemovedToastView.h"
#include "settings/preview/qt/DuziRingPageView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <filesystem>

namespace vorn {
namespace {

using test::ringNamed;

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
    DuziAppProfileSet set;
    Published<std::uint64_t> stamp{0};
};

void click(QWidget* widget, QPointF at)
{
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

void settle()
{
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// The ring view runs on the scheduler's clock; the pictures are taken once its arrival has played.
void letTheRingArrive(FakeScheduler& clock)
{
    for (int i = 0; i < 40; ++i) {
        clock.advance(0.05);
        QApplication::processEvents();
    }
}

QImage keep(QWidget& widget, const std::string& name)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(QColor(236, 236, 240)); // the settings window's light page under the card
    // The kit's controls fill their paint caches on their first paint; the picture is the second.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.fill(QColor(236, 236, 240));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / name).string()));
    return image;
}

DuziAction app(const std::string& title)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::link;
    slot.title = title;
    slot.target = "https://example.invalid/" + title;
    return slot;
}

class DuziRingPageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureApplication();
        DuziBrand::name = "Vorn";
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
        operations = std::make_unique<DuziRingOperations>(*view, history, prompts);
    }

    std::unique_ptr<DuziRingPageView> makePage(int subTab)
    {
        DuziPreviewCardServices card{*view, *operations, history, history, apps, pieces, [this] { return &prompts; }, nullptr,
                                     [] { return true; }, {}, {}};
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
};

TEST_F(DuziRingPageViewTest, TheCardDrawsTheRingWithItsCountersAndStripAndAClickedSeatBringsTheSlotCard)
{
    auto page = makePage(0);
    DuziPreviewCard* card = page->card();
    ASSERT_NE(card, nullptr);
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
    const DuziAccessibleElement* seat = nullptr;
    for (const auto& element : frame.elements)
        if (element.role == DuziAccessibleElement::Role::button && element.label.find("Music") != std::string::npos)
            seat = &element;
    ASSERT_NE(seat, nullptr);
    click(ring, QPointF(seat->frame.x + seat->frame.width / 2, seat->frame.y + seat->frame.height / 2));
    settle();
    EXPECT_EQ(view->selectedSlot(), (DuziSlotIndex{0, 2}));
    settle();
    ASSERT_NE(page->slotCard(), nullptr);
    EXPECT_TRUE(page->layoutShown().cardRight) << "Music sits at 3 o'clock";
    EXPECT_FALSE(page->layoutShown().caption.has_value());
    letTheRingArrive(services.scheduler);
    keep(*page, "preview-page-slot.png");
}

TEST_F(DuziRingPageViewTest, ThePlusChipAddsARingAndTheBadgeRemovesOneThatCtrlZBringsBack)
{
    auto page = makePage(0);
    DuziSwitcherStripView* strip = page->card()->strip();
    DuziPillChip* add = strip->addChip();
    click(add, QRectF(add->rect()).center());
    settle();
    ASSERT_EQ(services.controller.live.value().groups.size(), 3u);
    EXPECT_EQ(view->selectedGroupID(), services.controller.live.value().groups.back().id);
    settle();

    const Uuid work = services.controller.live.value().groups[1].id;
    QWidget* badge = strip->removeBadge(work);
    ASSERT_NE(badge, nullptr);
    click(badge, QRectF(badge->rect()).center());
    ASSERT_TRUE(prompts.dialog().value());
    EXPECT_NE(prompts.dialog().value()->title.find("Work"), std::string::npos) << prompts.dialog().value()->title;
    prompts.confirm("");
    settle();
    EXPECT_EQ(services.controller.live.value().groups.size(), 2u);
    EXPECT_TRUE(routeHistoryKey(false, history));
    settle();
    ASSERT_EQ(services.controller.live.value().groups.size(), 3u);
    EXPECT_EQ(services.controller.live.value().groups[1].name, "Work");
    EXPECT_TRUE(routeHistoryKey(true, history)) << "and Ctrl+Shift+Z takes it away again";
    EXPECT_EQ(services.controller.live.value().groups.size(), 2u);
}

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
    keep(*page, "preview-toast.png");
    click(card->toastView()->undoButton(), QRectF(card->toastView()->undoButton()->rect()).center());
    settle();
    EXPECT_FALSE(card->toastView()->isVisible());
    EXPECT_EQ(services.controller.live.value().groups[0].layers[0].slots.size(), 8u);
}

TEST_F(DuziRingPageViewTest, LookTabsHostTheLookControlsAndTheLastTabsTheirWholePages)
{
    auto look = makePage(2);
    EXPECT_TRUE(look->layoutShown().lookControls);
    EXPECT_NE(std::find(hostedAsked.begin(), hostedAsked.end(), DuziHostedView::lookControls), hostedAsked.end());
    keep(*look, "preview-page-look.png");
    hostedAsked.clear();
    auto apps = makePage(8);
    EXPECT_EQ(apps->card(), nullptr);
    EXPECT_EQ(hostedAsked, (std::vector<DuziHostedView>{DuziHostedView::appRingsTab}));
}

TEST(DuziHistoryRoutingTest, CtrlZGoesToAFocusedTextFieldEvenWithRingEditsToUndo)
{
    test::ensureApplication();
    test::SettingsTestServices services;
    test::RecordingHistory history{services.controller};
    history.editRingsWithUndo([](DuziConfiguration& c) { c.groups.pop_back(); });
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    field->insert("abc");
    settle();
    ASSERT_TRUE(historyTextFieldFocused());
    EXPECT_TRUE(routeHistoryKey(false, history));
    EXPECT_EQ(field->text(), "") << "the typing was undone";
    EXPECT_EQ(history.undoStack.size(), 1u) << "the ring edit was not";
    field->clearFocus();
    window.setFocus();
    settle();
    EXPECT_TRUE(routeHistoryKey(false, history));
    EXPECT_EQ(history.undoStack.size(), 0u);
    EXPECT_FALSE(routeHistoryKey(false, history)) << "nothing left to undo";
}

} // namespace
} // namespace vorn
