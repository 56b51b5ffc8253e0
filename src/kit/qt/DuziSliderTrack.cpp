#include "kit/qt/DuziSliderTrack.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

// The track as one adjustable element: its value is the bubble text; increase and decrease step it.
class SliderTrackAccessible final : public QAccessibleWidget {
public:
    explicit SliderTrackAccessible(DuziSliderTrack* track) : QAccessibleWidget(track, QAccessible::Slider) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return track()->bubbleText();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 0; }
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& name) override
    {
        if (name == increaseAction()) track()->step(1);
        else if (name == decreaseAction()) track()->step(-1);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    DuziSliderTrack* track() const { return static_cast<DuziSliderTrack*>(widget()); }
};

QAccessibleInterface* sliderTrackAccessible(const QString&, QObject* object)
{
    // The kit's widgets carry no meta-object of their own: the track is told by its C++ type.
    if (auto* track = dynamic_cast<DuziSliderTrack*>(object)) return new SliderTrackAccessible(track);
    return nullptr;
}

} // namespace

DuziSliderTrack::DuziSliderTrack(Binding<double> value, double lower, double upper, QWidget* parent)
    : KitWidget(parent), value_(std::move(value)), lower_(lower), upper_(upper)
{
    static const bool installed = (QAccessible::installFactory(sliderTrackAccessible), true);
    (void)installed;
    setFocusPolicy(Qt::TabFocus);
}

std::optional<KitWidget::FocusRing> DuziSliderTrack::focusRing() const
{
    // Round the thumb: the track is too thin to carry a ring of its own.
    const QSizeF size = contentSize();
    const double fill = size.width() * sliderFillShare(value_.get(), lower_, upper_);
    return FocusRing{QRectF(fill - 10, size.height() / 2 - 10, 20, 20), 10};
}

bool DuziSliderTrack::keyMove(int dx, int dy)
{
    step(dx != 0 ? dx : -dy);
    return true;
}

QString DuziSliderTrack::bubbleText() const
{
    const double v = value_.get();
    if (bubbleFormat_) return QString::fromStdString(bubbleFormat_(v));
    const double filled = lower_ + (upper_ - lower_) * sliderFillShare(v, lower_, upper_);
    return QString::fromStdString(sliderReadout(filled, lower_, upper_, false));
}

void DuziSliderTrack::step(int direction)
{
    const double before = value_.get();
    const double after = sliderStepped(before, lower_, upper_, direction);
    if (after == before) return;
    value_.set(after);
    if (auto* control = dynamic_cast<DuziSliderControl*>(parentWidget())) control->refresh();
    update();
    QAccessibleValueChangeEvent changed(this, after);
    QAccessible::updateAccessibility(&changed);
}

void DuziSliderTrack::setFromPointer(double x)
{
    value_.set(sliderValueAt(toContent(x), contentSize().width(), lower_, upper_));
    if (auto* control = dynamic_cast<DuziSliderControl*>(parentWidget())) control->refresh();
    update();
}

void DuziSliderTrack::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) return event->ignore();
    setDragging(true);
    setFromPointer(event->position().x());
}

void DuziSliderTrack::setDragging(bool dragging)
{
    dragging_ = dragging;
    KitAnimator& driver = animator();
    thumbScale_.set(dragging ? 1.08 : 1.0, driver.now(), Transaction::animated(Animation::easeOut(0.12)));
    driver.run([this](double now) { return thumbScale_.isAnimating(now); });
}

void DuziSliderTrack::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return event->ignore();
    setFromPointer(event->position().x());
}

void DuziSliderTrack::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) return event->ignore();
    setDragging(false);
}

void DuziSliderTrack::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QSizeF size = contentSize();
    const double mid = size.height() / 2;
    const double fill = size.width() * sliderFillShare(value_.get(), lower_, upper_);
    const QColor ink = toQColor(tint(env.dark, 1));
    painter.fillPath(roundedPath(QRectF(0, mid - 1.5, size.width(), 3), 1.5), toQColor(tint(env.dark, 0.12)));
    painter.fillPath(roundedPath(QRectF(0, mid - 1.5, std::max(fill, 3.0), 3), 1.5), ink);
    const double scale = thumbScale_.value(animator().now());
    const QRectF thumb(fill - 7 * scale, mid - 7 * scale, 14 * scale, 14 * scale);
    paintShadow(painter, thumb, 7 * scale, {black(0.25), 1.5, 0.5});
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(thumb);
}

DuziSliderControl::DuziSliderControl(Binding<double> value, double lower, double upper, bool readsAsMultiple,
                                     std::optional<double> defaultValue, bool reservesDefaultSpace, QWidget* parent)
    : KitWidget(parent), value_(value), lower_(lower), upper_(upper), multiple_(readsAsMultiple),
      default_value_(defaultValue), track_(new DuziSliderTrack(value, lower, upper, this))
{
    // The track reads out as the readout beside it.
    track_->setBubbleFormat([lower, upper, readsAsMultiple](double v) { return sliderReadout(v, lower, upper, readsAsMultiple); });
    if (defaultValue || reservesDefaultSpace) {
        default_ = new VDButton(VDButton::Style::quiet, QStringLiteral("Default"), this);
        if (defaultValue) {
            default_->setAction([this] {
                value_.set(*default_value_);
                refresh();
            });
        } else {
            // Kept for alignment with rows that have one; never seen, never read out.
            default_->setAttribute(Qt::WA_TransparentForMouseEvents);
            default_->setVisible(false);
            QSizePolicy policy = default_->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            default_->setSizePolicy(policy);
        }
    }
    refresh();
}

double DuziSliderControl::trackWidth() const
{
    return sliderTrackWidth(environment().density);
}

QSize DuziSliderControl::sizeHint() const
{
    double width = trackWidth() + 10 + 46;
    if (default_) width += 10 + toContent(default_->sizeHint().width());
    return pixels(width, 30);
}

QString DuziSliderControl::readout() const
{
    return qs(sliderReadout(value_.get(), lower_, upper_, multiple_));
}

void DuziSliderControl::refresh()
{
    if (default_ && default_value_) default_->setEnabled(sliderDefaultEnabled(value_.get(), *default_value_));
    track_->update();
    update();
}

void DuziSliderControl::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    const double h = contentSize().height();
    track_->setGeometry(QRect(0, static_cast<int>(std::round(toPixels((h - 22) / 2))), pixels(trackWidth(), 22).width(),
                              pixels(0, 22).height()));
    if (default_) {
        const QSize hint = default_->sizeHint();
        default_->setGeometry(width() - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height());
    }
}

void DuziSliderControl::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setFont(kitFont(this, shownAs(14), 400));
    painter.setPen(toQColor(captionInk(env.dark)));
    const QRectF readoutBox(trackWidth() + 10, 0, 46, contentSize().height());
    painter.drawText(readoutBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, readout());
}

} // namespace vorn
