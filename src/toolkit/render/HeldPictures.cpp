#include "toolkit/render/HeldPictures.h"

#include <algorithm>

namespace vorn {

namespace {

// A frame draws a few dozen kept pictures; more draws than this noted in one frame are not held.
constexpr std::size_t kMostSeen = 256;
// The frame in a row of frames making the same draw that holds its picture. Making one filters the whole
// placed part onto a clear picture and then copies it: a draw held for two frames only (common as
// animations ease in and out) costs more so than drawing it twice, one held for three costs about the same.
constexpr int kHeldFrom = 3;

} // namespace

void HeldPictures::nextFrame()
{
    ++frame_;
    for (std::size_t i = held_.size(); i-- > 0;)
        if (held_[i].frame + 1 < frame_)
            drop(i);
    std::erase_if(seen_, [&](const Seen& s) { return s.frame + 1 < frame_; });
}

void HeldPictures::drop(std::size_t index)
{
    bytes_ -= held_[index].bytes;
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
}

const HeldPictures::Held* HeldPictures::find(const QImage& source, const QRect& part, const QTransform& placement,
                                             const RasterCompositor::Rows* rows)
{
    const Key key{source.cacheKey(), part,
                  {placement.m11(), placement.m12(), placement.m21(), placement.m22(), placement.dx(), placement.dy()}};
    for (Entry& entry : held_)
        if (entry.key == key) {
            entry.frame = frame_;
            return &entry.held;
        }
    const auto seen = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.key == key; });
    if (seen == seen_.end()) {
        if (seen_.size() < kMostSeen)
            seen_.push_back(Seen{key, frame_, 1});
        return nullptr;
    }
    if (seen->frame == frame_)
        return nullptr; // drawn twice in this frame: only frames in a row count
    seen->frame = frame_;
    if (++seen->frames < kHeldFrom)
        return nullptr;
    seen_.erase(seen);
    std::optional<RasterCompositor::Resampled> resampled =
        RasterCompositor::resample(source, part, placement, RasterCompositor::Kernel::automatic, rows);
    if (!resampled)
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(resampled->image.sizeInBytes()) +
                             static_cast<std::size_t>(resampled->image.height()) * 2 * sizeof(int);
    // Room is made from the pictures this frame has not drawn yet, the least recently made first.
    for (std::size_t i = 0; i < held_.size() && bytes_ + size > byteLimit_;)
        if (held_[i].frame < frame_)
            drop(i);
        else
            ++i;
    if (bytes_ + size > byteLimit_)
        return nullptr;
    Held held{std::move(resampled->image), resampled->origin, {}};
    held.rows = RasterCompositor::nonZeroRows(held.image);
    held_.push_back(Entry{key, std::move(held), size, frame_});
    bytes_ += size;
    ++made_;
    return &held_.back().held;
}

void HeldPictures::clear()
{
    held_.clear();
    seen_.clear();
    bytes_ = 0;
}

} // namespace vorn
