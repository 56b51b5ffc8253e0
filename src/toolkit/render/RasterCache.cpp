#include "toolkit/render/RasterCache.h"

namespace vorn {

const CachedRaster* RasterCache::find(const std::string& key, double scale)
{
    auto found = entries_.find(Key{key, scale});
    if (found == entries_.end())
        return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->raster;
}

void RasterCache::erase(std::list<Entry>::iterator it, std::vector<CachedRaster>* dropped)
{
    if (dropped)
        dropped->push_back(std::move(it->raster));
    bytes_ -= it->bytes;
    entries_.erase(it->key);
    order_.erase(it);
}

const CachedRaster& RasterCache::store(const std::string& key, double scale, CachedRaster raster,
                                       std::vector<CachedRaster>* dropped)
{
    Key k{key, scale};
    if (auto found = entries_.find(k); found != entries_.end())
        erase(found->second, dropped);
    const std::size_t size = static_cast<std::size_t>(raster.image.sizeInBytes()) + sizeof(Entry)  +
                             (raster.covered ? raster.covered->runs.size() * sizeof(FunctionCoverage::Run) + raster.covered->values.size() : 0);
    order_.push_front(Entry{k, std::move(raster), size});
    entries_[k] = order_.begin();
    bytes_ += size;
    while (bytes_ > byteLimit_ && order_.size() > 1) {
        erase(std::prev(order_.end()), dropped);
        ++evictions_;
    }
    return order_.front().raster; // the newest is never evicted
}

std::optional<CachedRaster> RasterCache::take(const std::string& key, double scale)
{
    auto found = entries_.find(Key{key, scale});
    if (found == entries_.end())
        return std::nullopt;
    CachedRaster raster = std::move(found->second->raster);
    erase(found->second);
    return raster;
}

void RasterCache::clear()
{
    order_.clear();
    entries_.clear();
    bytes_ = 0;
}

} // namespace vorn
