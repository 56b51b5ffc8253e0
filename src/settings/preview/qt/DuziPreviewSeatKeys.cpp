#include "settings/preview/qt/DuziPreviewSeatKeys.h"

#include "duzi/view/qt/DuziViewAccessible.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

namespace vorn {

namespace {

constexpr std::size_t kFirstSeat = 2; // after the ring itself and its hub

// The ring the focused seat wears, laid over the ring view: it takes no clicks, and as a child of the
// ring view it is no element of its own to assistive technology.
class SeatFocusRing final : public QWidget {
public:
    SeatFocusRing(QWidget* parent, std::function<std::optional<QRectF>()> seat) : QWidget(parent), seat_(std::move(seat))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const std::optional<QRectF> seat = seat_();
        if (!seat) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The kit's focus ring, two points of the dark scheme's tint (white) at 85 % inside the seat's
        // bounds: the preview's ring always stands on the dark veil.
        const double pen = 2 * kContentScale;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.85), pen));
        painter.setBrush(Qt::NoBrush);
        const QRectF shape = seat->adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        painter.drawPath(roundedPath(shape, std::min(shape.width(), shape.height()) / 4));
    }

private:
    std::function<std::optional<QRectF>()> seat_;
};

// Clockwise from the top around `centre`, in [0, 2π), y pointing down. A seat a rounding error left of
// the top is still the first.
double clockwiseFromTop(const Box& frame, Vec2 centre)
{
    const Vec2 at = frame.centre();
    const double angle = std::atan2(at.x - centre.x, centre.y - at.y);
    return angle < -1e-6 ? angle + 2 * std::numbers::pi : angle;
}

} // namespace

DuziPreviewSeatKeys::DuziPreviewSeatKeys(DuziViewWidget& ring)
    : QObject(&ring), ring_(ring), focusRing_(new SeatFocusRing(&ring, [this]() -> std::optional<QRectF> {
          const std::optional<std::size_t> seat = keyboardSeat();
          if (!seat) return std::nullopt;
          const Box& f = ring_.lastFrame().elements[*seat].frame;
          return QRectF(f.x, f.y, f.width, f.height);
      }))
{
    ring.setFocusPolicy(Qt::TabFocus);
    ring.installEventFilter(this);
    setKeyboardElement(ring, std::nullopt);
}

std::vector<std::size_t> DuziPreviewSeatKeys::readingOrder(const std::vector<DuziAccessibleElement>& elements,
                                                           const std::vector<std::size_t>& layerSizes)
{
    const std::size_t count = std::accumulate(layerSizes.begin(), layerSizes.end(), std::size_t(0));
    if (count == 0 || elements.size() < kFirstSeat + count) return {};
    for (std::size_t i = 1; i < kFirstSeat + count; ++i)
        if (elements[i].role != DuziAccessibleElement::Role::button) return {};
    const Vec2 centre = elements[kFirstSeat - 1].frame.centre();
    std::vector<std::size_t> order;
    std::size_t first = kFirstSeat;
    for (const std::size_t size : layerSizes) {
        const auto begin = order.insert(order.end(), size, 0);
        std::iota(begin, order.end(), first);
        std::stable_sort(begin, order.end(), [&](std::size_t a, std::size_t b) {
            return clockwiseFromTop(elements[a].frame, centre) < clockwiseFromTop(elements[b].frame, centre);
        });
        first += size;
    }
    return order;
}

std::vector<std::size_t> DuziPreviewSeatKeys::seats() const
{
    const std::optional<DuziView>& view = ring_.viewState().view();
    if (!view) return {};
    std::vector<std::size_t> sizes;
    for (const auto& layer : view->group.layers) sizes.push_back(layer.slots.size());
    return readingOrder(ring_.lastFrame().elements, sizes);
}

std::optional<std::size_t> DuziPreviewSeatKeys::keyboardSeat() const
{
    if (!active_) return std::nullopt;
    const std::vector<std::size_t> order = seats();
    if (order.empty()) return std::nullopt;
    return order[std::min(position_, order.size() - 1)];
}

bool DuziPreviewSeatKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &ring_) return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const std::size_t count = seats().size();
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back with Shift+Tab lands on the last seat, with Tab on the first.
        if (reason == Qt::BacktabFocusReason) position_ = count ? count - 1 : 0;
        else if (reason == Qt::TabFocusReason) position_ = 0;
        else position_ = std::min(position_, count ? count - 1 : 0);
        active_ = true;
        shown();
        return false;
    }
    case QEvent::FocusOut:
        active_ = false;
        setKeyboardElement(ring_, std::nullopt);
        focusRing_->hide();
        return false;
    case QEvent::Resize: focusRing_->setGeometry(ring_.rect()); return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!active_ || seats().empty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return move(back ? -1 : 1, false); // past either end the focus leaves the ring
        case Qt::Key_Right:
        case Qt::Key_Down: return move(1, true);
        case Qt::Key_Left:
        case Qt::Key_Up: return move(-1, true);
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: activate(); return true;
        default: return false;
        }
    }
    default: return false;
    }
}

bool DuziPreviewSeatKeys::move(int step, bool round)
{
    const auto count = static_cast<long>(seats().size());
    const long to = static_cast<long>(std::min(position_, static_cast<std::size_t>(count - 1))) + step;
    if (!round && (to < 0 || to >= count)) return false;
    position_ = static_cast<std::size_t>((to % count + count) % count);
    shown();
    return true;
}

void DuziPreviewSeatKeys::activate()
{
    const std::optional<std::size_t> seat = keyboardSeat();
    if (!seat) return;
    // A copy: the action may set a new view value, and with it a new frame.
    const std::function<void()> action = ring_.lastFrame().elements[*seat].action;
    if (action) action();
}

void DuziPreviewSeatKeys::shown()
{
    setKeyboardElement(ring_, keyboardSeat());
    focusRing_->setGeometry(ring_.rect());
    focusRing_->show();
    focusRing_->raise();
    focusRing_->update();
    // After Qt has told of the ring itself taking the focus, which it does once the focus is in.
    QTimer::singleShot(0, this, [this] { tellFocused(); });
}

void DuziPreviewSeatKeys::tellFocused()
{
    const std::optional<std::size_t> seat = keyboardSeat();
    if (!seat || !QAccessible::isActive()) return;
    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(&ring_);
    // The ring's interface counts its elements after the ring itself.
    QAccessibleInterface* element = ring ? ring->child(static_cast<int>(*seat) - 1) : nullptr;
    if (!element) return;
    QAccessibleEvent event(element, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace vorn
