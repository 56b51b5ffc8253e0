#include "toolkit/render/FrameReport.h"

#include "toolkit/animation/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn {

std::optional<FrameReport::Summary> FrameReport::begin(std::string what, double t)
{
    std::optional<Summary> ended = end();
    what_ = std::move(what);
    start_ = t;
    last_ = t;
    lastShown_.reset();
    dueAt_.reset();
    dropped_ = 0;
    return ended;
}

long long FrameReport::refreshesTo(double t) const
{
    // At least one; a time absurdly far on is held to a count that cannot overflow.
    const double k = std::floor((t - start_) * refreshRate_ + 1e-6) + 1;
    return static_cast<long long>(std::clamp(k, 1.0, 1e12));
}

std::optional<FrameReport::Summary> FrameReport::frame(double tick, double handed, std::optional<double> nextDue)
{
    if (!std::isfinite(tick) || !std::isfinite(handed) || handed < tick) return std::nullopt;
    if (!what_) return std::nullopt;
    if (tick - last_ > kQuiet) return end();
    // The frame was due at the sooner of the last frame's wish and its own tick. The refreshes after
    // that come one interval apart; the first one after its hand-over shows it. Each one before, after
    // the refresh that showed the last frame, showed nothing new while this frame was due.
    const double interval = 1 / refreshRate_;
    const double due = dueOf(tick);
    const double showing = std::clamp(std::ceil((handed - due) / interval - 1e-6), 1.0, 1e12);
    const double firstMissable = lastShown_ ? std::max(1.0, std::floor((*lastShown_ - due) / interval + 1e-6) + 1) : 1.0;
    if (showing > firstMissable) dropped_ += static_cast<std::size_t>(showing - firstMissable);
    lastShown_ = std::max(lastShown_.value_or(-HUGE_VAL), due + showing * interval);
    want(due, handed, nextDue);
    costs_.push_back((handed - tick) * 1000);
    last_ = handed;
    return std::nullopt;
}

double FrameReport::dueOf(double tick) const { return dueAt_ ? std::min(*dueAt_, tick) : tick; }

void FrameReport::want(double due, double now, std::optional<double> nextDue)
{
    // The next is wanted an interval after this one was due, not after it was ticked: a clock that
    // runs late falls behind the display, and that shows here. One a whole interval behind starts
    // afresh, as the view's clock does: at once.
    if (!nextDue || !std::isfinite(*nextDue) || *nextDue < 0) {
        dueAt_.reset();
        return;
    }
    dueAt_ = FramePacer::nextDue(due, now, *nextDue);
}

void FrameReport::unchanged(double tick, std::optional<double> nextDue)
{
    if (!what_ || !std::isfinite(tick)) return;
    const double interval = 1 / refreshRate_;
    const double due = dueOf(tick);
    // The refresh after its tick shows it, as it shows the one before.
    const double showing = std::clamp(std::ceil((tick - due) / interval - 1e-6), 1.0, 1e12);
    lastShown_ = std::max(lastShown_.value_or(-HUGE_VAL), due + showing * interval);
    want(due, tick, nextDue);
}

std::optional<FrameReport::Summary> FrameReport::end()
{
    std::optional<Summary> summary;
    if (what_ && !costs_.empty()) {
        Summary s;
        s.what = *what_;
        s.drawn = costs_.size();
        s.dropped = dropped_;
        s.refreshes = static_cast<std::size_t>(refreshesTo(last_));
        s.median = quantile(costs_, 0.5);
        s.p95 = quantile(costs_, 0.95);
        s.worst = *std::max_element(costs_.begin(), costs_.end());
        summary = std::move(s);
    }
    what_.reset();
    costs_.clear();
    lastShown_.reset();
    dueAt_.reset();
    dropped_ = 0;
    return summary;
}

std::string FrameReport::line(const Summary& s)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s: %zu drawn of %zu refreshes, %zu dropped, tick to X median %.1f ms, p95 %.1f ms, worst %.1f ms",
                  s.what.c_str(), s.drawn, s.refreshes, s.dropped, s.median, s.p95, s.worst);
    return text;
}

double FrameReport::quantile(std::vector<double> values, double q)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size()));
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

} // namespace vorn
