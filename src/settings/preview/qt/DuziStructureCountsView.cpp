#include "settings/preview/qt/DuziStructureCountsView.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/KitAnimator.h"
#include "settings/preview/qt/DuziRestingPicture.h"
#include "settings/preview/qt/DuziScaleFadeEffect.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The row slides, and a counter comes or goes, on a spring without bounce.
const Animation kRowSpring = Animation::spring(0.22, 1);
// A counter enters from, and leaves to, this fraction of its size.
constexpr double kEnteringScale = 0.9;

QRectF between(const QRectF& from, const QRectF& to, double amount)
{
    const auto mix = [amount](double a, double b) { return a + (b - a) * amount; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()), mix(from.height(), to.height())};
}

void setLook(QWidget* widget, double opacity, double scale)
{
    if (opacity >= 1 && scale >= 1) {
        if (widget->graphicsEffect()) widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = dynamic_cast<DuziScaleFadeEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new DuziScaleFadeEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setLook(std::clamp(opacity, 0.0, 1.0), scale);
}

} // namespace

DuziStructureCountsView::DuziStructureCountsView(std::function<DuziStructureCounts()> counts, QWidget* parent)
    : KitWidget(parent), counts_(std::move(counts))
{
    animator_ = new KitAnimator(this);
    rebuild();
}

using RestingStepper = DuziRestingPicture<DuziCountStepper>;

DuziCountStepper* DuziStructureCountsView::make(const DuziCountStepperSpec& spec)
{
    Binding<int> value = spec.value;
    // A step changes the ring; the row then follows it.
    value.set = [this, set = spec.value.set](int next) {
        if (set) set(next);
        if (rebuildQueued_) return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] { rebuild(); });
    };
    auto* stepper = new RestingStepper(value, spec.lower, spec.upper, this);
    apply(stepper, spec);
    return stepper;
}

void DuziStructureCountsView::apply(DuziCountStepper* stepper, const DuziCountStepperSpec& spec)
{
    stepper->setTitle(QString::fromStdString(spec.title));
    stepper->setValueText(QString::fromStdString(spec.valueText));
    stepper->setCompact(spec.compact);
    stepper->setLocked(spec.locked);
    stepper->setReadingWidth(spec.readingWidth);
    stepper->setFillsWidth(spec.fillsWidth);
    stepper->setGlassPill(spec.glassPill);
    // Everything the stepper shows from its spec; its size and hover the picture follows itself.
    static_cast<RestingStepper*>(stepper)->setLook(
        QString::fromStdString(spec.title + '\n' + spec.valueText) +
        QStringLiteral("\n%1%2%3%4 %5").arg(spec.compact).arg(spec.locked).arg(spec.fillsWidth).arg(spec.glassPill)
            .arg(spec.readingWidth.value_or(-1)));
}

double DuziStructureCountsView::motion() const { return motion_.value(animator_->now()); }

void DuziStructureCountsView::rebuild()
{
    rebuildQueued_ = false;
    const double now = animator_->now();
    // Where the counters stand now, by position, before the row is built again.
    std::vector<QRectF> drawn;
    for (DuziCountStepper* stepper : steppers_) drawn.push_back(stepper->geometry());
    const DuziStructureCounts counts = counts_ ? counts_() : DuziStructureCounts{};
    const bool spread = counts.part == DuziStructureCounts::Part::row && counts.spreadTo;
    spacing_ = counts.spacing();
    spreadTo_ = spread ? counts.spreadTo : std::nullopt;
    slides_ = counts.part == DuziStructureCounts::Part::row;
    std::vector<DuziCountStepperSpec> specs;
    std::vector<int> stretch;
    if (counts.part != DuziStructureCounts::Part::slots) {
        specs.push_back(counts.layerStepper());
        stretch.push_back(0);
    }
    if (counts.part != DuziStructureCounts::Part::layers)
        for (std::size_t i = 0; i < counts.slotCounts.size(); ++i) {
            specs.push_back(counts.slotStepper(i, spread));
            stretch.push_back(spread ? 1 : 0);
        }

    // The same counters with the same ranges: they stay, showing their new readings, so the row is
    // not taken apart on every edit of the ring.
    bool same = !steppers_.empty() && steppers_.size() == specs.size();
    for (std::size_t i = 0; same && i < specs.size(); ++i)
        same = ranges_[i] == std::pair(specs[i].lower, specs[i].upper);
    if (same) {
        for (std::size_t i = 0; i < specs.size(); ++i) apply(steppers_[i], specs[i]);
        stretch_ = std::move(stretch);
        placeSteppers();
        updateGeometry();
        return;
    }

    std::vector<DuziCountStepper*> old = std::move(steppers_);
    steppers_.clear();
    ranges_.clear();
    stretch_ = std::move(stretch);
    for (const DuziCountStepperSpec& spec : specs) {
        steppers_.push_back(make(spec));
        ranges_.emplace_back(spec.lower, spec.upper);
    }

    // A change in the number of counters (a layer added or taken away) moves them; any other
    // rebuild leaves a running motion alone.
    const bool changed = !old.empty() && old.size() != steppers_.size();
    if (changed) {
        if (leaving_) leaving_->deleteLater();
        leaving_ = nullptr;
        from_.clear();
        for (std::size_t i = 0; i < std::min(drawn.size(), steppers_.size()); ++i) from_[i] = drawn[i];
        entering_ = old.size();
        if (steppers_.size() < old.size()) {
            // The last counter stays a moment, reading what it read, and fades where it stood.
            leaving_ = old[steppers_.size()];
            leavingAt_ = drawn[steppers_.size()];
            leaving_->setAttribute(Qt::WA_TransparentForMouseEvents);
            old.erase(old.begin() + static_cast<std::ptrdiff_t>(steppers_.size()));
        }
        motion_.reset(0.0);
        motion_.set(1.0, now, Transaction::animated(kRowSpring));
        animator_->run([this](double at) {
            placeSteppers();
            return motion_.isAnimating(at);
        });
    }
    // Out of sight at once: their deletion waits for the event loop, which a test's pumping or a
    // paint may not give them before the next frame.
    for (DuziCountStepper* stepper : old) {
        stepper->hide();
        stepper->deleteLater();
    }
    // Shown now, not a turn later: the card measures the row right after a rebuild, and a row of
    // counters still hidden measures nothing.
    for (DuziCountStepper* stepper : steppers_) stepper->show();
    placeSteppers();
    updateGeometry();
}

std::vector<QRectF> DuziStructureCountsView::targets() const
{
    std::vector<QRectF> rects;
    const double gap = toPixels(spacing_);
    double natural = 0, height = 0;
    int stretching = 0;
    for (std::size_t i = 0; i < steppers_.size(); ++i) {
        const QSize size = steppers_[i]->sizeHint();
        natural += size.width() + (i ? gap : 0);
        height = std::max(height, static_cast<double>(size.height()));
        stretching += stretch_[i];
    }
    // Spread: the seat counters share what the row's width leaves beyond their own.
    const double rowWidth = spreadTo_ ? std::max(natural, toPixels(*spreadTo_)) : natural;
    const double extra = stretching ? (rowWidth - natural) / stretching : 0;
    double x = std::round((width() - rowWidth) / 2);
    for (std::size_t i = 0; i < steppers_.size(); ++i) {
        const QSize size = steppers_[i]->sizeHint();
        const double w = size.width() + (stretch_[i] ? extra : 0);
        rects.emplace_back(std::round(x), std::round((height - size.height()) / 2), std::round(w), size.height());
        x += w + gap;
    }
    return rects;
}

void DuziStructureCountsView::placeSteppers()
{
    const double now = animator_->now();
    const bool moving = motion_.isAnimating(now);
    const double amount = moving ? std::clamp(motion_.value(now), 0.0, 1.0) : 1.0;
    const std::vector<QRectF> to = targets();
    for (std::size_t i = 0; i < steppers_.size(); ++i) {
        QRectF rect = to[i];
        if (moving && slides_)
            if (const auto from = from_.find(i); from != from_.end()) rect = between(from->second, to[i], amount);
        steppers_[i]->setGeometry(rect.toRect());
        const bool entering = moving && i >= entering_;
        setLook(steppers_[i], entering ? amount : 1, entering ? kEnteringScale + (1 - kEnteringScale) * amount : 1);
    }
    if (leaving_) {
        if (moving) {
            leaving_->setGeometry(leavingAt_.toRect());
            setLook(leaving_, 1 - amount, 1 - (1 - kEnteringScale) * amount);
        } else {
            leaving_->deleteLater();
            leaving_ = nullptr;
        }
    }
    if (!moving) from_.clear();
}

QSize DuziStructureCountsView::sizeHint() const
{
    double natural = 0, height = 0;
    for (std::size_t i = 0; i < steppers_.size(); ++i) {
        const QSize size = steppers_[i]->sizeHint();
        natural += size.width() + (i ? toPixels(spacing_) : 0);
        height = std::max(height, static_cast<double>(size.height()));
    }
    const double row = spreadTo_ ? std::max(natural, toPixels(*spreadTo_)) : natural;
    return {static_cast<int>(std::ceil(row)), static_cast<int>(std::ceil(height))};
}

void DuziStructureCountsView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    placeSteppers();
}

} // namespace vorn
