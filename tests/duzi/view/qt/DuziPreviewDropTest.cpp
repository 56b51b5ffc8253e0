// Desktop entries dropped from a file manager onto the ring view's widget, on Qt's offscreen platform:
// the preview takes a text/uri-list of local files and hands the entries to `onDropApps` on the next
// turn, in drop order, with the seat under the drop; the live ring and a preview without the callback
// refuse the drag.
#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "TestApplication.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#undef slots

using namespace vorn;

namespace {

using vorn::test::application;

DuziGroup sixSlots()
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Work";
    DuziLayer layer;
    for (int i = 0; i < 6; ++i) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = "App " + std::to_string(i);
        layer.slots.push_back(slot);
    }
    group.layers.push_back(layer);
    return group;
}

struct Drop {
    bool entered = false;
    bool dropped = false;
};

Drop dropOn(DuziViewWidget& widget, QPointF at, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    Drop result{enter.isAccepted(), false};
    if (!result.entered) return result;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    result.dropped = drop.isAccepted();
    return result;
}

} // namespace

TEST(DuziPreviewDrop, DesktopEntriesBecomeOneCallInDropOrderWithTheSeatUnderThePoint)
{
    application();
    struct Case {
        const char* what;
        bool preview;
        bool callback;
        QList<QUrl> urls;
        bool accepted;
        std::vector<std::string> paths;
    };
    const QList<QUrl> mixed{QUrl::fromLocalFile("/apps/zed.desktop"), QUrl::fromLocalFile("/docs/notes.txt"),
                            QUrl::fromLocalFile("/apps/abc.desktop")};
    const Case cases[] = {
        {"two entries and a text file", true, true, mixed, true, {"/apps/zed.desktop", "/apps/abc.desktop"}},
        {"upper-case extension", true, true, {QUrl::fromLocalFile("/apps/X.DESKTOP")}, true, {}},
        {"a link that is not a local file", true, true, {QUrl("https://example.org/a.desktop")}, false, {}},
        {"the live ring", false, true, mixed, false, {}},
        {"a preview without onDropApps", true, false, mixed, false, {}},
    };
    for (const Case& k : cases) {
        FakeScheduler scheduler;
        DuziPlainDesignPieces pieces;
        DuziViewWidget widget(DuziViewServices{scheduler, pieces});
        const DuziGroup group = sixSlots();
        DuziConfiguration config;
        config.groups = {group};
        DuziView view = k.preview ? DuziView::preview(group, config) : DuziView::live(group, config, std::nullopt);
        int calls = 0;
        std::vector<std::string> got;
        std::optional<DuziSlotIndex> target;
        if (k.callback)
            view.onDropApps = [&](std::vector<std::string> apps, std::optional<DuziSlotIndex> at) {
                ++calls;
                got = std::move(apps);
                target = at;
            };
        widget.setView(view);
        const double side = widget.buildFrame().tree.size.x;
        widget.resize(static_cast<int>(side), static_cast<int>(side));
        const DuziViewContext c = DuziViewContext::make(*widget.viewState().view(), widget.viewState(), scheduler.now());
        const auto seat = DuziSeatPlacement::seatPoint(c, 0, 4);
        const Drop drop = dropOn(widget, QPointF(c.centre().x + seat->x, c.centre().y + seat->y), k.urls);
        EXPECT_EQ(drop.entered && drop.dropped, k.accepted) << k.what;
        EXPECT_EQ(calls, 0) << k.what << ": not inside the drop";
        scheduler.runPending();
        EXPECT_EQ(calls, k.paths.empty() ? 0 : 1) << k.what;
        EXPECT_EQ(got, k.paths) << k.what;
        if (!k.paths.empty()) EXPECT_EQ(target, (DuziSlotIndex{0, 4})) << k.what;
    }
}
