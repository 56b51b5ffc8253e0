#include "settings/preview/qt/DuziPreviewCard.h"

#include "duzi/view/DuziViewServices.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "settings/kit/ContentScale.h"
#include "settings/kit/qt/VDButton.h"
#include "settings/preview/DuziEditHistory.h"
#include "settings/preview/DuziHistoryKeys.h"
#include "settings/preview/qt/DuziHistoryRouting.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/preview/DuziStructureCounts.h"
#include "settings/preview/qt/DuziRemovedToastView.h"
#include "settings/preview/qt/DuziStructureCountsView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/wallpaper/qt/DuziDesktopBackdrop.h"

#include "settings/kit/DuziGlassDialog.h"
#include "settings/kit/DuziPromptCenter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

int px(double points) { return static_cast<int>(std::lround(toPixels(points))); }

} // namespace

DuziPreviewCard::DuziPreviewCard(DuziPreviewCardServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services))
{
    DuziSettingsView& view = services_.view;
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    toast_ = std::make_unique<DuziRemovedToast>(view.scheduler(), services_.history, [this] { place(); });
    fanFit_ = std::make_unique<DuziPreviewFanFit>(view.scheduler(), [this] { refresh(); });
    edits_ = std::make_unique<DuziPreviewEdits>(view, services_.editing, services_.history, *toast_);
    switcher_ = std::make_unique<DuziAppSwitcher>(view.controller(), services_.switcher);
    switcher_->onChange = [&view] {
        view.selectSlot(std::nullopt);
        const DuziConfiguration& own = view.controller().mainConfiguration();
        view.selectGroup(own.groups.empty() ? std::nullopt : std::optional(own.groups.front().id));
    };
    switcher_->onSelectDuzi = [&view](const Uuid& id) {
        view.controller().markChosenByHand();
        if (!view.controller().editingProfileID()) {
            view.controller().endAppDuziEditing();
            view.selectGroup(id);
        }
        view.selectSlot(std::nullopt);
    };

    if (services_.wallpaper) {
        backdrop_ = new DuziDesktopBackdrop(*services_.wallpaper, services_.systemIsDark(), this);
        reveal_ = std::make_unique<DuziCardReveal>(view.scheduler(), services_.wallpaper->finished(), [this] { update(); place(); });
    }

    ring_ = new DuziViewWidget(DuziViewServices{view.scheduler(), services_.pieces}, this);
    ring_->installEventFilter(this);
    counts_ = new DuziStructureCountsView(
        [this] { return DuziStructureCounts::forSelectedRing(services_.operations, DuziPreviewFit::kPreviewSize); },
        this);

    DuziStripActions actions;
    actions.add = [this, &view] {
        view.controller().markChosenByHand();
        view.controller().endAppDuziEditing();
        const DuziConfiguration& own = view.controller().configuration().value();
        view.selectGroup(own.groups.empty() ? std::nullopt : std::optional(own.groups.front().id));
        services_.operations.addDuzi();
    };
    actions.select = switcher_->onSelectDuzi;
    actions.selectedGroupID = [&view] { return view.selectedGroupID(); };
    actions.ring.rename = [this, &view](const Uuid& id) {
        view.controller().endAppDuziEditing();
        const DuziConfiguration& live = view.controller().configuration().value();
        auto ring = std::find_if(live.groups.begin(), live.groups.end(), [&](const DuziGroup& g) { return g.id == id; });
        if (ring == live.groups.end()) return;
        DuziPromptCenter* prompts = services_.prompts ? services_.prompts() : nullptr;
        if (!prompts) {
            view.selectGroup(id);
            refresh();
            ring_->beginRename();
            return;
        }
        DuziGlassDialog dialog;
        dialog.title = "Name this ring";
        dialog.message = "It shows on this tab and under the ring when it opens.";
        dialog.text = ring->name;
        dialog.confirmTitle = "Rename";
        dialog.cancelTitle = "Cancel";
        // The one rename every place shares: trimmed, kept short, a blank name changes nothing.
        dialog.onConfirm = [&view, id](const std::string& text) { view.renameDuzi(text, id); };
        prompts->present(std::move(dialog));
    };
    actions.ring.changeIcon = [this, &view](const Uuid& id) {
        view.controller().endAppDuziEditing();
        if (services_.chooseSymbol) services_.chooseSymbol(id);
    };
    actions.ring.remove = [this](const Uuid& id) {
        const DuziConfiguration& own = services_.view.controller().mainConfiguration();
        for (const DuziGroup& ring : own.groups)
            if (ring.id == id) services_.operations.confirmRemoveDuzi(ring);
    };
    actions.app = services_.appActions;
    actions.app.showInApps = [&view](const std::string& bundleID) { view.controller().focusedAppID().set(bundleID); };
    actions.app.leaveAppDuzi = [&view] { view.leaveAppDuziEditing(); };
    actions.app.editingAppDuzi = [&view] { return view.controller().editingProfileID().has_value(); };
    strip_ = new DuziSwitcherStripView(*switcher_, std::move(actions), services_.prompts, this);

    toastView_ = new DuziRemovedToastView([this] { toast_->undoRemoval(); }, this);
    undo_ = new VDButton(VDButton::Style::history, QString(), this);
    undo_->setSymbol(QStringLiteral("arrow.uturn.backward"));
    undo_->setAccessibleName(QStringLiteral("Undo"));
    undo_->setToolTip(QString::fromStdString(DuziHistoryKeys::help(false)));
    undo_->setAction([this] { undoOrRedo(false); });
    redo_ = new VDButton(VDButton::Style::history, QString(), this);
    redo_->setSymbol(QStringLiteral("arrow.uturn.forward"));
    redo_->setAccessibleName(QStringLiteral("Redo"));
    redo_->setToolTip(QString::fromStdString(DuziHistoryKeys::help(true)));
    redo_->setAction([this] { undoOrRedo(true); });
    // The keys work anywhere in the window; a focused text field claims them for its own typing.
    auto* undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, [this] { undoOrRedo(false); });
    auto* redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, [this] { undoOrRedo(true); });
    undoKey->setContext(Qt::WindowShortcut);
    redoKey->setContext(Qt::WindowShortcut);

    // Every change of the rings, the selection or the history shows in the card a turn later, so
    // a click's own widget is never taken apart under it.
    auto later = [this, alive = std::weak_ptr<bool>(alive_)] {
        QTimer::singleShot(0, this, [this, alive] {
            if (alive.expired()) return;
            refresh();
        });
    };
    watches_.push_back(view.controller().configuration().subscribe([later](const DuziConfiguration&) { later(); }));
    watches_.push_back(view.revision().subscribe([later](unsigned) { later(); }));
    watches_.push_back(services_.history.undoDepth().subscribe([this](std::size_t) { updateHistoryButtons(); }));
    watches_.push_back(services_.history.redoDepth().subscribe([this](std::size_t) { updateHistoryButtons(); }));
    refresh();
}

DuziPreviewCard::~DuziPreviewCard() { *alive_ = false; }

QSize DuziPreviewCard::sizeHint() const
{
    return {px(DuziPreviewFit::cardWidth()), px(DuziPreviewFit::cardHeight())};
}

void DuziPreviewCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    switcher_->shown();
    // An app coming to the front or quitting is handled a turn of the event loop later.
    frontWatch_ = services_.switcher.watchFrontApp([this, alive = std::weak_ptr<bool>(alive_)] {
        QTimer::singleShot(0, this, [this, alive] {
            if (alive.expired()) return;
            switcher_->appActivated();
            refresh();
        });
    });
    refresh();
    // The kit's controls measure themselves once they are in the window; place them again then.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) place();
    });
}

bool DuziPreviewCard::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a seat selects it, on the hub clears the selection: the seat's own accessible
    // action, which is what the ring view does for a click. Drags are the ring view's.
    if (watched == ring_ && event->type() == QEvent::MouseButtonPress) {
        pressAt_ = static_cast<QMouseEvent*>(event)->position();
    } else if (watched == ring_ && event->type() == QEvent::MouseButtonRelease && pressAt_) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const QPointF moved = at - *pressAt_;
        pressAt_.reset();
        if (std::hypot(moved.x(), moved.y()) <= 4) {
            const DuziViewFrame& frame = ring_->buildFrame();
            for (const DuziAccessibleElement& element : frame.elements) {
                const Box& f = element.frame;
                if (element.role != DuziAccessibleElement::Role::button || !element.action) continue;
                if (at.x() < f.x || at.x() > f.x + f.width || at.y() < f.y || at.y() > f.y + f.height) continue;
                // Seats overlap at their corners; the nearest centre wins.
                const DuziAccessibleElement* best = &element;
                double bestDistance = std::hypot(at.x() - f.centre().x, at.y() - f.centre().y);
                for (const DuziAccessibleElement& other : frame.elements) {
                    const Box& o = other.frame;
                    if (other.role != DuziAccessibleElement::Role::button || !other.action) continue;
                    if (at.x() < o.x || at.x() > o.x + o.width || at.y() < o.y || at.y() > o.y + o.height) continue;
                    const double d = std::hypot(at.x() - o.centre().x, at.y() - o.centre().y);
                    if (d < bestDistance) {
                        best = &other;
                        bestDistance = d;
                    }
                }
                const auto action = best->action;
                action();
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DuziPreviewCard::refresh()
{
    DuziSettingsView& view = services_.view;
    auto [group, look] = view.previewDuzi();
    DuziConfiguration configuration = view.controller().configuration().value();
    const double radius = DuziPreviewFit::ringRadius(group, configuration, look);
    scale_ = DuziPreviewFit::scale(radius, group.layers.size(), configuration.scale,
                                   look.theme == DuziThemeKind::solaris);
    configuration.appearance = look;
    // The ring is drawn in the window's pixels: the card's points times the content scale.
    configuration.scale = scale_.drawingScale * kContentScale * scale_.zoom * fanFit_->value();
    frameSide_ = DuziPreviewFit::frameSide(group, configuration);

    // Under a sheet or the tour the strip does not follow the app in front.
    switcher_->setCovered(view.showsWelcomeTour() || view.modal().showsChangelog() || view.modal().showsTroubleshooting());

    DuziView value = DuziView::preview(group, configuration);
    value.selected = view.selectedSlot();
    value.replay = view.duziReplay();
    value.previewRoomBelow = DuziPreviewFit::roomBelow(scale_.zoom * fanFit_->value());
    value.onActivate = [&view](DuziSlotIndex slot) { view.selectSlot(slot); };
    value.onClose = [&view] { view.selectSlot(std::nullopt); };
    value.onMove = [this](DuziSlotIndex from, DuziSlotIndex to) { edits_->move(from, to); };
    value.onMoveFan = [this](Uuid fan, DuziSlotIndex from, DuziSlotIndex to) { edits_->moveInFan(fan, from, to); };
    value.onMoveAcross = [this](DuziSlotIndex seat, Uuid fan, DuziSlotIndex fanSeat) {
        return edits_->moveAcross(seat, fan, fanSeat);
    };
    value.onRemove = [this](Uuid ring, DuziSlotIndex seat) { edits_->remove(ring, seat); };
    value.onDropApps = [this](std::vector<std::string> paths, std::optional<DuziSlotIndex> seat) {
        edits_->dropApps(std::move(paths), seat);
    };
    value.onPreviewFanReach = [this](std::optional<Box> reach) {
        const double w = toPixels(DuziPreviewFit::cardWidth()), h = toPixels(DuziPreviewFit::cardHeight());
        fanFit_->reached(reach, scale_.zoom, w, h);
    };
    value.onPreviewFan = [this](bool open) {
        if (fanOpen_ == open) return;
        fanOpen_ = open;
        place();
    };
    value.onRename = [&view](std::string name) { view.renameSelectedDuzi(name); };
    ring_->setColourScheme(services_.systemIsDark() ? DuziColourScheme::dark : DuziColourScheme::light);
    ring_->setView(std::move(value));
    counts_->rebuild();
    strip_->rebuild();
    updateHistoryButtons();
    place();
    ring_->invalidate();
    // Rebuilt counters and chips know their sizes once Qt has polished them: place them again then.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) place();
    });
}

void DuziPreviewCard::place()
{
    const QSize card = sizeHint();
    if (backdrop_) backdrop_->setGeometry(rect());
    const int side = static_cast<int>(std::ceil(frameSide_));
    // The ring's centre is the card's centre, as the fan fit assumes.
    ring_->setGeometry((card.width() - side) / 2, (card.height() - side) / 2, side, side);

    const int margin = px(12);
    const bool chrome = !fanOpen_; // an open fan gets the whole card
    counts_->layout()->invalidate();
    counts_->layout()->activate();
    const QSize countsSize = counts_->layout()->sizeHint();
    counts_->setGeometry((card.width() - countsSize.width()) / 2, margin, countsSize.width(), countsSize.height());
    counts_->setVisible(chrome);

    const int bar = px(30);
    const int barTop = card.height() - margin - bar;
    undo_->setGeometry(margin, barTop, bar, bar);
    redo_->setGeometry(card.width() - margin - bar, barTop, bar, bar);
    const QSize stripSize = strip_->sizeHint();
    strip_->setGeometry((card.width() - stripSize.width()) / 2, barTop, stripSize.width(), bar);
    toastView_->setLeastWidth(stripSize.width());
    const QSize toastSize = toastView_->sizeHint();
    toastView_->setGeometry((card.width() - toastSize.width()) / 2, barTop, toastSize.width(), bar);
    for (QWidget* w : {static_cast<QWidget*>(undo_), static_cast<QWidget*>(redo_), static_cast<QWidget*>(strip_)})
        w->setVisible(chrome);
    toastView_->setVisible(chrome && toast_->visible());
    toastView_->raise();

    const bool shown = revealed();
    ring_->setVisible(shown);
    if (backdrop_) backdrop_->setVisible(shown);
}

void DuziPreviewCard::updateHistoryButtons()
{
    const bool textFocused = historyTextFieldFocused();
    const DuziHistoryButtonLook undoLook = DuziHistoryKeys::look(services_.history.undoDepth().value(), textFocused);
    const DuziHistoryButtonLook redoLook = DuziHistoryKeys::look(services_.history.redoDepth().value(), textFocused);
    undo_->setEnabled(undoLook.enabled);
    undo_->setHeld(undoLook.active);
    redo_->setEnabled(redoLook.enabled);
    redo_->setHeld(redoLook.active);
}

void DuziPreviewCard::undoOrRedo(bool redo)
{
    routeHistoryKey(redo, services_.history);
}

void DuziPreviewCard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frontWatch_ = {};
}

void DuziPreviewCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void DuziPreviewCard::paintEvent(QPaintEvent*)
{
    // The plate under everything while the picture is missing, clipped to the card's corners.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    const double radius = toPixels(36);
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(plate);
    if (!revealed()) return;
    painter.fillRect(rect(), QColor(58, 60, 66));
}

} // namespace vorn
