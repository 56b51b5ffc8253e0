#include "toolkit/render/TintedRasters.h"

#include <functional>

namespace vorn {

std::size_t TintedRasters::RecipeHash::operator()(const TintRecipe& r) const noexcept
{
    std::size_t h = std::hash<qint64>()(r.source) * 31 + std::hash<int>()(r.brightnessStep);
    for (double v : r.own)
        h = h * 31 + std::hash<double>()(v);
    for (double v : r.finish)
        h = h * 31 + std::hash<double>()(v);
    return h;
}

const QImage* TintedRasters::find(const TintRecipe& recipe)
{
    const auto found = entries_.find(recipe);
    if (found == entries_.end())
        return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    ++hits_;
    return &found->second->image;
}

const QImage& TintedRasters::store(const TintRecipe& recipe, QImage image)
{
    const auto size = static_cast<std::size_t>(image.sizeInBytes());
    if (size > byteLimit_) {
        single_ = std::move(image);
        return single_;
    }
    if (const auto found = entries_.find(recipe); found != entries_.end()) {
        bytes_ -= static_cast<std::size_t>(found->second->image.sizeInBytes());
        order_.erase(found->second);
        entries_.erase(found);
    }
    order_.push_front(Entry{recipe, std::move(image)});
    entries_[recipe] = order_.begin();
    bytes_ += size;
    while (bytes_ > byteLimit_ && order_.size() > 1) {
        Entry& oldest = order_.back();
        bytes_ -= static_cast<std::size_t>(oldest.image.sizeInBytes());
        entries_.erase(oldest.recipe);
        spare_ = std::move(oldest.image);
        order_.pop_back();
    }
    return order_.front().image;
}

bool TintedRasters::worthCopying(const TintRecipe& recipe)
{
    // Recipes of passing tints are forgotten wholesale now and then; one that holds is asked for again.
    constexpr std::size_t kRemembered = 4096;
    if (asks_.size() >= kRemembered)
        asks_.clear();
    int& asked = asks_[recipe];
    if (++asked < kAsksBeforeACopy)
        return false;
    asks_.erase(recipe);
    return true;
}

QImage TintedRasters::reusable(QSize size)
{
    if (spare_.size() != size || !spare_.isDetached())
        return {};
    return std::move(spare_);
}

void TintedRasters::clear()
{
    order_.clear();
    entries_.clear();
    bytes_ = 0;
    spare_ = QImage();
    single_ = QImage();
    asks_.clear();
}

} // namespace vorn
