/*
 * Creates, places, fades and destroys the top-level windows of the keyboard lock. The members are
 * guarded pointers to the windows now in use. Fading a window out drops its pointer at once and
 * leaves its deletion to the end of the animation, so queries stop reporting it while it is still
 * visible. Each showCard() needs a fadeOut() or removeAtOnce() before the next, because it
 * replaces card_ and adds to backdrops_. The lock card and the permission card are not kept up
 * together: showing the first dismisses the second.
 */
#include "actions/qt/DuziKeyboardLockPanels.h"

#include "actions/qt/DuziKeyboardLockCard.h"
#include "actions/qt/DuziLockBackdrop.h"
#include "actions/qt/DuziZararIruzPermissionCard.h"
#include "toolkit/render/OverlayWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegion>
#include <QScreen>

namespace vorn {

namespace {

constexpr int kFadeInMs = 280;
constexpr int kFadeOutMs = 220;
constexpr int kPermissionFadeInMs = 200;
constexpr int kPermissionFadeOutMs = 180;

bool translucentWindows()
{
    // When it is unknown whether a compositor runs, translucency is assumed.
    return x11CompositorRunning().value_or(true);
}

// Starts from the window's present opacity, so a fade-out that interrupts a fade-in at 0.4 runs
// from 0.4 to 0. The animation is a child of the window and goes with it if the window is deleted
// early. With closeAtEnd the window deletes itself, so the caller must give up its pointer.
void fade(QWidget* window, double to, int milliseconds, bool closeAtEnd)
{
    auto* animation = new QPropertyAnimation(window, "windowOpacity", window);
    animation->setDuration(milliseconds);
    animation->setStartValue(window->windowOpacity());
    animation->setEndValue(to);
    if (closeAtEnd)
        QObject::connect(animation, &QPropertyAnimation::finished, window, [window] {
            window->hide();
            window->deleteLater();
        });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The first screen holding the pointer, else the primary one; none without screens.
QScreen* screenUnderPointer()
{
    const QPoint pointer = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(pointer)) return screen;
    return QGuiApplication::primaryScreen();
}

void placeCentred(QWidget& window)
{
    if (QScreen* screen = screenUnderPointer()) {
        const QRect area = screen->availableGeometry();
        // QRect::center() rounds down, hence the + 1: on an area 1920 wide from x = 0 it gives
        // 959, and a window 400 wide lands at 959 - 200 + 1 = 760, with 760 left on both sides.
        // Without a screen the window stays where it is.
        window.move(area.center().x() - window.width() / 2 + 1, area.center().y() - window.height() / 2 + 1);
    }
}

// Without a compositor a card window is cut to its glass, so no black margin shows around it.
void maskToCard(QWidget& window, const DuziLockRect& card)
{
    // The mask is in window coordinates and has whole-pixel edges, so the rounded corners are not
    // smoothed.
    QPainterPath path;
    path.addRoundedRect(QRectF(card.x, card.y, card.width, card.height), 38, 38);
    window.setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void prepareCardWindow(QWidget& window, const DuziLockRect& card, bool translucent)
{
    makeOverlayWindow(window, translucent);
    if (!translucent) maskToCard(window, card);
}

} // namespace

DuziKeyboardLockPanels::DuziKeyboardLockPanels(std::function<bool()> dark) : dark_(std::move(dark)) {}

DuziKeyboardLockPanels::~DuziKeyboardLockPanels()
{
    // Windows already fading out are no longer held here and finish by themselves.
    removeAtOnce();
    delete permission_.data();
}

void DuziKeyboardLockPanels::applyScheme(KitWidget& card) const
{
    KitEnvironmentValues values;
    values.dark = dark_ ? dark_() : true;
    card.setEnvironmentValues(values);
}

void DuziKeyboardLockPanels::showBackdrops()
{
    const bool translucent = translucentWindows();
    for (QScreen* screen : QGuiApplication::screens()) {
        auto* backdrop = new DuziLockBackdrop(screen->geometry(), translucent);
        // Set before show(), so that the window does not flash at full opacity; fade() also takes
        // this as its start value.
        backdrop->setWindowOpacity(0);
        backdrop->show();
        backdrop->raise();
        fade(backdrop, 1, kFadeInMs, false);
        backdrops_.emplace_back(backdrop);
    }
}

void DuziKeyboardLockPanels::showCard(std::function<void()> onUnlock)
{
    dismissPermissionCard();
    // The backdrops come first, so that raising the card afterwards puts it above them.
    showBackdrops();
    auto* card = new DuziKeyboardLockCard(std::move(onUnlock));
    prepareCardWindow(*card, card->layout().card, translucentWindows());
    card->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    card->setAttribute(Qt::WA_ShowWithoutActivating, true);
    card->setWindowTitle(QStringLiteral("Keyboard locked"));
    applyScheme(*card);
    placeCentred(*card);
    card->setWindowOpacity(0);
    card->show();
    card->raise();
    fade(card, 1, kFadeInMs, false);
    card_ = card;
}

// Hands the lock's windows to their closing animations. Clearing the pointers keeps a later
// removeAtOnce() from cutting the fade short.
void DuziKeyboardLockPanels::fadeOut()
{
    if (card_) fade(card_.data(), 0, kFadeOutMs, true);
    for (auto& backdrop : backdrops_)
        if (backdrop) fade(backdrop.data(), 0, kFadeOutMs, true);
    card_.clear();
    backdrops_.clear();
}

void DuziKeyboardLockPanels::removeAtOnce()
{
    // A window that is already gone reads as null, and deleting null does nothing.
    delete card_.data();
    for (auto& backdrop : backdrops_) delete backdrop.data();
    card_.clear();
    backdrops_.clear();
}

std::optional<DuziLockRect> DuziKeyboardLockPanels::visibleCardFrame() const
{
    if (!card_ || !card_->isVisible()) return std::nullopt;
    // The glass, not the see-through margin around it.
    const QRect frame = card_->geometry();
    const auto& glass = card_->layout().card;
    // Window position plus the glass offset gives screen coordinates: a window at x = 100 with its
    // glass at 40 reports 140.
    return DuziLockRect{frame.x() + glass.x, frame.y() + glass.y, glass.width, glass.height};
}

std::vector<DuziLockRect> DuziKeyboardLockPanels::screenFrames() const
{
    std::vector<DuziLockRect> frames;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        frames.push_back({static_cast<double>(g.x()), static_cast<double>(g.y()), static_cast<double>(g.width()),
                          static_cast<double>(g.height())});
    }
    return frames;
}

std::vector<QWidget*> DuziKeyboardLockPanels::backdrops() const
{
    std::vector<QWidget*> windows;
    for (const auto& backdrop : backdrops_)
        if (backdrop) windows.push_back(backdrop.data());
    return windows;
}

// A card that is already up is brought to the front and keeps the callback it was made with; the
// new onRetry is dropped.
void DuziKeyboardLockPanels::showPermissionCard(std::function<void()> onRetry)
{
    if (permission_) {
        permission_->raise();
        permission_->activateWindow();
        permission_->setFocus();
        return;
    }
    auto* card = new DuziZararIruzPermissionCard(
        [this, onRetry = std::move(onRetry)] {
            // Dismissed before the retry, so a retry that fails again can call
            // showPermissionCard() and get a fresh card. The old card still exists meanwhile, as
            // its fade deletes it later.
            dismissPermissionCard();
            if (onRetry) onRetry();
        },
        [this] { dismissPermissionCard(); });
    prepareCardWindow(*card, card->layout().card, translucentWindows());
    card->setWindowTitle(QStringLiteral("Zarar Iruz"));
    applyScheme(*card);
    placeCentred(*card);
    card->setWindowOpacity(0);
    card->show();
    card->raise();
    card->activateWindow();
    card->setFocus();
    fade(card, 1, kPermissionFadeInMs, false);
    permission_ = card;
}

void DuziKeyboardLockPanels::dismissPermissionCard()
{
    if (!permission_) return;
    DuziZararIruzPermissionCard* card = permission_.data();
    // Cleared before the fade, so permissionCardShown() is false at once and a second dismissal
    // does nothing.
    permission_.clear();
    fade(card, 0, kPermissionFadeOutMs, true);
}

} // namespace vorn
