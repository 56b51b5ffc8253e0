#include "toolkit/render/FrameReport.h"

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
    return ended;
}

std::optional<FrameReport::Summary> FrameReport::frame(double tick, double handed)
{
    if (!std::isfinite(tick) || !std::isfinite(handed) || handed < tick) return std::nullopt;
    if (!what_) return std::nullopt;
    if (tick - last_ > kQuiet) return end();
    costs_.push_back((handed - tick) * 1000);
    last_ = handed;
    return std::nullopt;
}

std::optional<FrameReport::Summary> FrameReport::end()
{
    std::optional<Summary> summary;
    if (what_ && !costs_.empty()) {
        Summary s;
        s.what = *what_;
        s.drawn = costs_.size();
        // A refresh within the stretch shows one frame; the first tick counts as one.
        s.refreshes = static_cast<std::size_t>(std::floor((last_ - start_) * refreshRate_)) + 1;
        s.median = quantile(costs_, 0.5);
        s.p95 = quantile(costs_, 0.95);
        s.worst = *std::max_element(costs_.begin(), costs_.end());
        summary = std::move(s);
    }
    what_.reset();
    costs_.clear();
    return summary;
}

std::string FrameReport::line(const Summary& s)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s: %zu drawn of %zu refreshes, tick to X median %.1f ms, p95 %.1f ms, worst %.1f ms",
                  s.what.c_str(), s.drawn, s.refreshes, s.median, s.p95, s.worst);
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
