#include "settings/preview/qt/DuziPreviewCard.h"

#include "duzi/view/DuziViewServices.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "kit/ContentScale.h"
#include "kit/qt/VDButton.h"
#include "settings/preview/DuziEditHistory.h"
#include "settings/preview/DuziHistoryKeys.h"
#include "settings/preview/qt/DuziHistoryRouting.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/preview/DuziRingPageColumns.h"
#include "settings/preview/DuziStructureCounts.h"
#include "model/DuziBrand.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/WidgetOpacity.h"
#include "settings/preview/qt/DuziPreviewCardLayer.h"
#include "settings/preview/qt/DuziPreviewPill.h"
#include "settings/preview/qt/DuziPreviewSeatKeys.h"
#include "settings/preview/qt/DuziRemovedToastView.h"
#include "settings/preview/qt/DuziRestingPicture.h"
#include "settings/preview/qt/DuziStructureCountsView.h"
#include "settings/preview/qt/DuziSwitcherStripView.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/DuziSearchJump.h"
#include "settings/wallpaper/DuziWallpaperCache.h"
#include "settings/preview/qt/DuziPreviewGlass.h"
#include "settings/preview/qt/DuziPreviewGround.h"
#include "settings/wallpaper/qt/DuziDesktopBackdrop.h"

#include "kit/DuziGlassDialog.h"
#include "kit/DuziPromptCenter.h"

#include <QLabel>
#include <QPointer>
#include <QLayout>
#include <QMouseEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QShortcut>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

int px(double points) { return static_cast<int>(std::lround(toPixels(points))); }

// The undo and redo discs keep their pictures between edits.
using HistoryButton = DuziRestingPicture<VDButton>;

// Each disc sits in a holder of its own size, which takes the half opacity of an empty history: an
// effect on the disc itself would keep it from drawing its kept picture.
HistoryButton* makeHistoryButton(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* button = new HistoryButton(VDButton::Style::history, QString(), holder);
    button->setBusy([button] { return button->pressed(); });
    return button;
}

// The toast comes up from the card's bottom edge with a spring and leaves the same way.
const Animation kToastIn = Animation::spring(0.3, 0.85);
const Animation kToastOut = Animation::easeOut(0.25);
// The ring shrinks for an open fan and grows back on a spring without bounce.
const Animation kFitSpring = Animation::spring(0.5, 1);
// A new zoom (another scale or design) eases in; a change of the number of layers shows at once.
const Animation kZoomEase = Animation::easeOut(0.2);
// The pills over the preview fade in and out.
constexpr double kPillFadeSeconds = 0.16;
constexpr double kRevealSeconds = 0.2;

// A centred text over the card that lets clicks through.
QLabel* cardText(QWidget* parent, int pixelSize, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->hide();
    return label;
}

// A pill's content; the widget keeps it while it fades out.
void showPill(DuziPreviewPill*& pill, std::optional<DuziPreviewPillContent> content, QWidget* parent,
              KitAnimator& animator)
{
    const bool shown = content.has_value();
    if (shown && !pill) {
        pill = new DuziPreviewPill(std::move(*content), parent);
        pill->setOpacity(0);
    } else if (shown) {
        pill->setContent(std::move(*content));
    }
    if (!pill) return;
    const bool wasShown = pill->property("shown").toBool();
    if (wasShown == shown) return; // a running fade carries on
    pill->setProperty("shown", shown);
    pill->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (shown) pill->show();
    const double start = animator.now();
    // A fade starts from where the capsule stands; a newer fade takes over from an older one.
    const double from = pill->opacity();
    const int fade = pill->property("fade").toInt() + 1;
    pill->setProperty("fade", fade);
    QPointer<DuziPreviewPill> guarded(pill);
    animator.run([guarded, start, from, shown, fade](double now) {
        if (!guarded || guarded->property("fade").toInt() != fade) return false;
        const double t = std::clamp((now - start) / kPillFadeSeconds, 0.0, 1.0);
        const double eased = 1 - (1 - t) * (1 - t);
        guarded->setOpacity(shown ? from + (1 - from) * eased : from * (1 - eased));
        if (t >= 1 && !shown) guarded->hide();
        return t < 1;
    });
}

} // namespace

DuziPreviewCard::DuziPreviewCard(DuziPreviewCardServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services))
{
    DuziSettingsView& view = services_.view;
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    toast_ = std::make_unique<DuziRemovedToast>(view.scheduler(), services_.history, [this] { place(); });
    fanFit_ = std::make_unique<DuziPreviewFanFit>(view.scheduler(), [this] { fitChanged(); });
    edits_ = std::make_unique<DuziPreviewEdits>(view, services_.editing, services_.history, *toast_);
    switcher_ = std::make_unique<DuziAppSwitcher>(view.controller(), services_.switcher);
    switcher_->onChange = [&view] {
        view.selectSlot(std::nullopt);
        const DuziConfiguration& own = view.controller().mainConfiguration();
        view.selectGroup(own.groups.empty() ? std::nullopt : std::optional(own.groups.front().id));
    };
    ringActions_ = std::make_unique<DuziStripRingActions>(view, services_.operations, services_.chooseSymbol);
    switcher_->onSelectDuzi = [this](const Uuid& id) { ringActions_->select(id); };

    if (services_.wallpaper) {
        // The picture always lies under the dark veil: the counters, capsules and strip are white.
        backdrop_ = new DuziDesktopBackdrop(*services_.wallpaper, true, this);
        reveal_ = std::make_unique<DuziCardReveal>(view.scheduler(), services_.wallpaper->finished(), [this] {
            update();
            place();
            fadeIn();
        });
    }

    shades_ = new DuziPreviewCardLayer(DuziPreviewCardLayer::Kind::shades, this);
    // The ring reads its design variants (the halo's hover look among them) from the user's defaults,
    // as the live ring does, so the preview shows what the ring will.
    DuziViewServices ringServices{view.scheduler(), services_.pieces};
    ringServices.defaults = &view.defaults();
    ring_ = new DuziViewWidget(std::move(ringServices), this);
    // Drawn as the ring's own window draws it, into a picture of its own laid over the card: what moves
    // by itself on a still ring (a pulsing hub, a light) redraws only its own pixels, not the whole
    // ring and the desktop picture under it.
    ring_->setKeepsFrameInside(true);
    ring_->installEventFilter(this);
    seatKeys_ = new DuziPreviewSeatKeys(*ring_);
    if (backdrop_) glass_ = std::make_unique<DuziPreviewGlass>(*backdrop_, *ring_);
    ground_ = std::make_unique<DuziPreviewGround>(*this, *ring_, [this](QPainter& painter) { paintPlate(painter); });
    counts_ = new DuziStructureCountsView(
        [this] { return DuziStructureCounts::forSelectedRing(services_.operations, DuziPreviewFit::countsWidth()); },
        this);

    DuziStripActions actions;
    actions.add = [this] { ringActions_->add(); };
    actions.select = switcher_->onSelectDuzi;
    actions.selectedGroupID = [&view] { return view.selectedGroupID(); };
    actions.editingProfileID = [&view] { return view.controller().editingProfileID(); };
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
    actions.ring.changeIcon = [this](const Uuid& id) { ringActions_->changeIcon(id); };
    actions.ring.remove = [this](const Uuid& id) { ringActions_->remove(id); };
    actions.app = services_.appActions;
    actions.app.showInApps = [&view](const std::string& bundleID) { view.controller().focusedAppID().set(bundleID); };
    actions.app.leaveAppDuzi = [&view] { view.leaveAppDuziEditing(); };
    actions.app.editingAppDuzi = [&view] { return view.controller().editingProfileID().has_value(); };
    strip_ = new DuziSwitcherStripView(*switcher_, std::move(actions), services_.prompts, this);

    animator_ = new KitAnimator(this);
    toastView_ = new DuziRemovedToastView([this] {
        // Undo takes the toast away at once; its timer and the history leave it with the slide.
        toastHidesAtOnce_ = true;
        toast_->undoRemoval();
        toastHidesAtOnce_ = false;
    }, this);
    setWidgetOpacity(toastView_, 0);
    // A font of N / 1.12 points shows at N pixels.
    for (QLabel*& label : captionLabels_) label = cardText(this, 11, QColor(182, 182, 182));
    emptyNote_ = cardText(this, 12, QColor(255, 255, 255, static_cast<int>(std::lround(0.78 * 255))));
    emptyNote_->setAlignment(Qt::AlignCenter);
    emptyNote_->setText(QStringLiteral("You have no rings. Press + to add the original ") +
                        QString::fromStdString(DuziBrand::name) + QStringLiteral(" ring."));
    outline_ = new DuziPreviewCardLayer(DuziPreviewCardLayer::Kind::outline, this);
    undo_ = makeHistoryButton(this);
    undo_->setSymbol(QStringLiteral("arrow.uturn.backward"));
    undo_->setAccessibleName(QStringLiteral("Undo"));
    undo_->setToolTip(QString::fromStdString(DuziHistoryKeys::help(false)));
    undo_->setAction([this] { undoOrRedo(false); });
    redo_ = makeHistoryButton(this);
    redo_->setSymbol(QStringLiteral("arrow.uturn.forward"));
    redo_->setAccessibleName(QStringLiteral("Redo"));
    redo_->setToolTip(QString::fromStdString(DuziHistoryKeys::help(true)));
    redo_->setAction([this] { undoOrRedo(true); });
    // What the search finds on the card: removing a ring is the strip's, putting back what was
    // removed is undo's. Each glows around itself.
    strip_->setProperty("vornAnchors", QStringList{QString::fromStdString(kCardAnchors[0])});
    undo_->parentWidget()->setProperty("vornAnchors", QStringList{QString::fromStdString(kCardAnchors[1])});
    new DuziFreeGlowView(strip_, {kCardAnchors[0], 15, 4}, view.glow(), [] { return true; });
    new DuziFreeGlowView(undo_->parentWidget(), {kCardAnchors[1], 15, 4}, view.glow(), [] { return true; });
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
    watches_.push_back(view.modal().revision().subscribe([later](unsigned) { later(); }));
    if (services_.wallpaper) {
        watches_.push_back(services_.wallpaper->origin().subscribe([later](const DuziWallpaperOrigin&) { later(); }));
        // A new desktop picture changes what lies beneath the ring, once the plate has taken it.
        watches_.push_back(services_.wallpaper->image().subscribe([this, alive = std::weak_ptr<bool>(alive_)](const DuziWallpaperImage&) {
            QTimer::singleShot(0, this, [this, alive] {
                if (!alive.expired()) place();
            });
        }));
    }
    watches_.push_back(services_.history.undoDepth().subscribe([this](std::size_t) { updateHistoryButtons(); }));
    watches_.push_back(services_.history.redoDepth().subscribe([this](std::size_t) { updateHistoryButtons(); }));
    refresh();
}

DuziPreviewCard::~DuziPreviewCard()
{
    *alive_ = false;
    forgetAnchors();
}

QSize DuziPreviewCard::sizeHint() const
{
    return {px(DuziPreviewFit::cardWidth()), px(DuziPreviewFit::cardHeight())};
}

void DuziPreviewCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!anchorsShown_) {
        for (const std::string& anchor : kCardAnchors) services_.view.jump().appeared(anchor);
        anchorsShown_ = true;
    }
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
    // Under a sheet or the tour the strip does not follow the app in front.
    switcher_->setCovered(view.showsWelcomeTour() || view.modal().showsChangelog() || view.modal().showsTroubleshooting());
    // What moves by itself in the preview holds still while the window is hidden or another program
    // is the active one, so a window left open costs nothing.
    DuziDesignEnvironment environment = ring_->environment();
    environment.metalPaused = view.metalPaused();
    environment.duziPreviewHidden = view.windowHidden();
    ring_->setEnvironment(std::move(environment));
    rebuildRing();
    counts_->rebuild();
    strip_->rebuild();
    updateHistoryButtons();
    updatePills();
    place();
    ring_->invalidate();
    // Rebuilt counters and chips know their sizes once Qt has polished them: place them again then.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) place();
    });
}

double DuziPreviewCard::shownFit() const
{
    return shownFit_.value(animator_->now());
}

double DuziPreviewCard::shownZoom() const
{
    return shownZoom_.value(animator_->now());
}

void DuziPreviewCard::fitChanged()
{
    // Every change of the fit springs there.
    shownFit_.set(fanFit_->value(), animator_->now(), Transaction::animated(kFitSpring));
    animateRing();
}

void DuziPreviewCard::animateRing()
{
    // One run draws the ring again at each step while the fit or the zoom moves.
    if (ringMoving_) return;
    ringMoving_ = true;
    animator_->run([this, alive = std::weak_ptr<bool>(alive_)](double now) {
        if (alive.expired()) return false;
        rebuildRing();
        place();
        ring_->invalidate();
        ringMoving_ = shownFit_.isAnimating(now) || shownZoom_.isAnimating(now);
        return ringMoving_;
    });
}

void DuziPreviewCard::rebuildRing()
{
    DuziSettingsView& view = services_.view;
    const double fit = shownFit();
    auto [group, look] = view.previewDuzi();
    DuziConfiguration configuration = view.controller().configuration().value();
    const double radius = DuziPreviewFit::ringRadius(group, configuration, look);
    scale_ = DuziPreviewFit::scale(radius, group.layers.size(), configuration.scale,
                                   look.theme == DuziThemeKind::solaris);
    const double now = animator_->now();
    if (!zoomLayers_ || *zoomLayers_ != group.layers.size()) {
        shownZoom_.reset(scale_.zoom);
    } else if (shownZoom_.target() != scale_.zoom) {
        shownZoom_.set(scale_.zoom, now, Transaction::animated(kZoomEase));
        animateRing();
    }
    zoomLayers_ = group.layers.size();
    const double zoom = shownZoom_.value(now);
    configuration.appearance = look;
    // The ring is drawn in the window's pixels: the card's points times the content scale.
    configuration.scale = scale_.drawingScale * kContentScale * zoom * fit;
    frameSide_ = DuziPreviewFit::frameSide(group, configuration);

    DuziView value = DuziView::preview(group, configuration);
    value.selected = view.selectedSlot();
    value.previewRoomBelow = DuziPreviewFit::roomBelow(zoom * fit);
    value.replay = view.duziReplay();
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
    value.onPreviewFanReach = [this, drawn = zoom * fit](std::optional<Box> reach) {
        // The view measures the fan as drawn, with the zoom and the fit it was built with; the fit is
        // worked out on the ring at its drawing scale, so a fit once applied never feeds back into
        // the next reach (which would undo it and bounce the ring between the two sizes).
        if (reach) {
            reach = Box{reach->x / drawn, reach->y / drawn, reach->width / drawn, reach->height / drawn};
        }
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
}

void DuziPreviewCard::place()
{
    const QSize card = sizeHint();
    if (backdrop_) backdrop_->setGeometry(rect());
    shades_->setGeometry(rect());
    outline_->setGeometry(rect());
    const int side = static_cast<int>(std::ceil(frameSide_));
    // The ring's centre is the card's centre, as the fan fit assumes.
    ring_->setGeometry((card.width() - side) / 2, (card.height() - side) / 2, side, side);

    // The counters, the history buttons and the bar keep 14 points from the card's edges.
    const int margin = px(14);
    const bool chrome = !fanOpen_; // an open fan gets the whole card
    // The counters row is centred in the card's width less 14 points a side, or wider when it must be.
    const QSize countsSize = counts_->sizeHint();
    const int countsWidth = std::max(px(DuziPreviewFit::countsWidth()), countsSize.width());
    counts_->setGeometry((card.width() - countsWidth) / 2, margin, countsWidth, countsSize.height());

    const int bar = px(30);
    const int barTop = card.height() - margin - bar;
    undo_->parentWidget()->setGeometry(margin, barTop, bar, bar);
    redo_->parentWidget()->setGeometry(card.width() - margin - bar, barTop, bar, bar);
    undo_->setGeometry(0, 0, bar, bar);
    redo_->setGeometry(0, 0, bar, bar);
    const QSize stripSize = strip_->sizeHint();
    strip_->setGeometry((card.width() - stripSize.width()) / 2, barTop, stripSize.width(), bar);
    toastView_->setLeastWidth(stripSize.width());
    // Without rings there is no ring to count.
    counts_->setVisible(chrome && interactive_ && !services_.view.controller().configuration().value().groups.empty());
    for (QWidget* w : {undo_->parentWidget(), redo_->parentWidget()}) w->setVisible(chrome && interactive_);
    strip_->setVisible(chrome);
    moveToast(toast_->visible());
    placePills();
    placeTexts();

    const bool shown = revealed();
    ring_->setVisible(shown);
    shades_->setVisible(shown);
    outline_->setVisible(shown);
    outline_->raise();
    if (backdrop_) backdrop_->setVisible(shown);
    if (glass_ && shown) glass_->follow(backdrop_->picture());
    if (shown && isVisible()) ground_->follow(backdrop_ && !backdrop_->picture().isNull() ? backdrop_->picture().cacheKey() : 0, shown);
}

void DuziPreviewCard::setCaptions(std::optional<std::string> caption, std::string secondCaption)
{
    if (caption == caption_ && secondCaption == secondCaption_) return;
    caption_ = std::move(caption);
    secondCaption_ = std::move(secondCaption);
    place();
}

void DuziPreviewCard::placeTexts()
{
    DuziSettingsView& view = services_.view;
    const QSize card = sizeHint();
    // The captions stand under the counters (on the look tabs, which have none, nearer the top).
    const DuziPreviewCaptions captions = DuziRingPageColumns::previewCaptions(
        caption_, secondCaption_, view.selectedSlot().has_value(), view.selectedDuzi().layers.size());
    const int width = px(DuziPreviewFit::kPreviewSize - 40);
    int top = px(interactive_ ? 52 : 16);
    const std::optional<std::string>* texts[2] = {&captions.caption, &captions.second};
    for (int i = 0; i < 2; ++i) {
        QLabel* label = captionLabels_[i];
        label->setVisible(texts[i]->has_value() && !fanOpen_ && revealed());
        if (!texts[i]->has_value()) continue;
        label->setText(QString::fromStdString(**texts[i]));
        const int height = label->heightForWidth(width);
        label->setGeometry((card.width() - width) / 2, top, width, height);
        top += height + px(6);
    }
    // Without rings the ring fades to 0.18 and takes no clicks; the note says what to do.
    const bool noRings = view.controller().configuration().value().groups.empty();
    ring_->setAttribute(Qt::WA_TransparentForMouseEvents, noRings);
    ring_->setFocusPolicy(noRings ? Qt::NoFocus : Qt::TabFocus);
    if (noRings != (ring_->graphicsEffect() != nullptr)) {
        if (noRings) setWidgetOpacity(ring_, 0.18);
        else ring_->setGraphicsEffect(nullptr);
    }
    const int noteWidth = card.width() - 2 * px(40);
    emptyNote_->setGeometry(px(40), (card.height() - emptyNote_->heightForWidth(noteWidth)) / 2, noteWidth,
                            emptyNote_->heightForWidth(noteWidth));
    emptyNote_->setVisible(noRings && revealed());
    for (QLabel* label : {captionLabels_[0], captionLabels_[1], emptyNote_}) label->raise();
}

void DuziPreviewCard::setInteractive(bool interactive)
{
    if (interactive_ == interactive) return;
    interactive_ = interactive;
    refresh();
}

double DuziPreviewCard::toastAmount() const
{
    return toastAmount_.value(animator_->now());
}

void DuziPreviewCard::moveToast(bool shown)
{
    if (shown != toastShown_) {
        toastShown_ = shown;
        const Transaction motion = shown ? Transaction::animated(kToastIn)
                                         : toastHidesAtOnce_ ? Transaction::immediate() : Transaction::animated(kToastOut);
        toastAmount_.set(shown ? 1.0 : 0.0, animator_->now(), motion);
        animator_->run([this, alive = std::weak_ptr<bool>(alive_)](double now) {
            if (alive.expired()) return false;
            moveToast(toastShown_);
            return toastAmount_.isAnimating(now);
        });
    }
    const QSize card = sizeHint();
    const int margin = px(14), bar = px(30);
    const int barTop = card.height() - margin - bar;
    const double amount = toastAmount();
    const QSize size = toastView_->sizeHint();
    // Out of sight it sits just under the card's edge.
    const int offset = static_cast<int>(std::lround((1 - amount) * (margin + bar)));
    toastView_->setGeometry((card.width() - size.width()) / 2, barTop + offset, size.width(), bar);
    setWidgetOpacity(toastView_, amount);
    toastView_->setVisible(!fanOpen_ && (toastShown_ || amount > 0.001));
    toastView_->raise();
    outline_->raise();
}

void DuziPreviewCard::updatePills()
{
    DuziSettingsView& view = services_.view;
    const bool live = services_.wallpaper && services_.wallpaper->origin().value().kind == DuziWallpaperOrigin::Kind::live;
    const bool hintDue = interactive_ && view.previewHintVisible(live);
    std::optional<DuziPreviewPillContent> hint;
    if (hintDue) {
        DuziPreviewPillContent content;
        content.symbol = QStringLiteral("rectangle.dashed.badge.record");
        content.help = QString::fromStdString(DuziBrand::name) +
                       QStringLiteral(" only reads the wallpaper, never your windows. Allow Screen Recording and the "
                                      "preview shows your real desktop, live.");
        if (view.previewHintAsked()) {
            content.text = QStringLiteral("Allow it, then reopen ") + QString::fromStdString(DuziBrand::name);
        } else {
            content.text = QStringLiteral("See your real desktop here");
            content.actionTitle = QStringLiteral("Allow…");
            content.actionLabel = QStringLiteral("Allow Screen Recording");
            content.action = [&view] { view.allowScreenRecording(); };
        }
        content.dismiss = [&view] { view.dismissPreviewHint(); };
        content.trailingPadding = 3;
        hint = std::move(content);
    }
    showPill(hint_, std::move(hint), this, *animator_);

    const DuziAppProfileSet& apps = services_.switcher.appProfiles();
    std::optional<DuziPreviewPillContent> offer;
    if (interactive_ && view.page() == DuziSettingsPage::rings)
        if (const std::optional<DuziFillOffer> found = DuziFillOffers::offer(view, apps)) {
            DuziPreviewPillContent content;
            content.symbol = QStringLiteral("info.circle");
            content.text = QString::fromStdString(found->countText());
            content.help = QString::fromStdString(found->help());
            if (services_.openFillSheet) {
                content.actionTitle = QString::fromUtf8(DuziFillOffers::kFillButtonTitle);
                content.actionLabel = content.actionTitle;
                content.action = [open = services_.openFillSheet, id = found->duziID] { open(id); };
            }
            offer = std::move(content);
        }
    showPill(offer_, std::move(offer), this, *animator_);

    std::optional<DuziPreviewPillContent> note;
    if (interactive_)
        if (const std::optional<DuziAppRingFillNote> found = DuziFillOffers::note(view, apps)) {
            DuziPreviewPillContent content;
            content.symbol = QStringLiteral("info.circle");
            content.text = QString::fromStdString(found->text);
            content.help = QString::fromStdString(found->help);
            if (services_.appActions.fill) {
                content.actionTitle = QString::fromUtf8(DuziFillOffers::kNoteButtonTitle);
                content.actionLabel = QStringLiteral("Fill empty rings");
                content.action = [fill = services_.appActions.fill, name = found->appName, id = found->profileID] {
                    fill(name, id);
                };
            }
            note = std::move(content);
        }
    showPill(note_, std::move(note), this, *animator_);
}

void DuziPreviewCard::placePills()
{
    const QSize card = sizeHint();
    const bool hintShown = hint_ && hint_->property("shown").toBool();
    const auto centre = [&](DuziPreviewPill* pill, double top) {
        if (!pill) return;
        const QSize size = pill->sizeHint();
        pill->setGeometry((card.width() - size.width()) / 2, px(top), size.width(), size.height());
        pill->raise();
    };
    centre(hint_, DuziFillOffers::kHintTop);
    centre(offer_, DuziFillOffers::offerTop(hintShown));
    centre(note_, DuziFillOffers::offerTop(hintShown));
}

void DuziPreviewCard::updateHistoryButtons()
{
    const bool textFocused = historyTextFieldFocused();
    const DuziHistoryButtonLook undoLook = DuziHistoryKeys::look(services_.history.undoDepth().value(), textFocused);
    const DuziHistoryButtonLook redoLook = DuziHistoryKeys::look(services_.history.redoDepth().value(), textFocused);
    undo_->setEnabled(undoLook.enabled);
    undo_->setHeld(undoLook.active);
    static_cast<HistoryButton*>(undo_)->setLook(undoLook.active ? QStringLiteral("held") : QString());
    setWidgetOpacity(undo_->parentWidget(), undoLook.opacity);
    redo_->setEnabled(redoLook.enabled);
    redo_->setHeld(redoLook.active);
    static_cast<HistoryButton*>(redo_)->setLook(redoLook.active ? QStringLiteral("held") : QString());
    setWidgetOpacity(redo_->parentWidget(), redoLook.opacity);
}

void DuziPreviewCard::undoOrRedo(bool redo)
{
    routeHistoryKey(redo, services_.history);
}

void DuziPreviewCard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frontWatch_ = {};
    forgetAnchors();
}

void DuziPreviewCard::forgetAnchors()
{
    if (!anchorsShown_) return;
    for (const std::string& anchor : kCardAnchors) services_.view.jump().disappeared(anchor);
    anchorsShown_ = false;
}

void DuziPreviewCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

double DuziPreviewCard::shownOpacity() const
{
    if (!revealed()) return 0;
    const auto* fade = dynamic_cast<const QGraphicsOpacityEffect*>(graphicsEffect());
    return fade ? fade->opacity() : 1.0;
}

void DuziPreviewCard::fadeIn()
{
    // The card comes when the desktop picture is ready: faded in, not switched on.
    if (!animator_ || !revealed()) return;
    const double start = animator_->now();
    setWidgetOpacity(this, 0);
    QPointer<DuziPreviewCard> self(this);
    animator_->run([self, start](double now) {
        if (!self) return false;
        const double t = std::clamp((now - start) / kRevealSeconds, 0.0, 1.0);
        setWidgetOpacity(self, 1 - (1 - t) * (1 - t));
        return t < 1;
    });
}

void DuziPreviewCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPlate(painter);
}

void DuziPreviewCard::paintPlate(QPainter& painter) const
{
    // The plate under everything while the picture is missing, clipped to the card's corners.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    const double radius = toPixels(36);
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(plate);
    if (revealed()) painter.fillRect(rect(), QColor(58, 60, 66));
    painter.restore();
}

} // namespace vorn
