#include "toolkit/render/ClearImage.h"

#include "toolkit/render/PageWarmer.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_CLEAR_IMAGE_REUSE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VORN_CLEAR_IMAGE_REUSE)
#define VORN_CLEAR_IMAGE_REUSE 1
#endif

#if defined(VORN_CLEAR_IMAGE_REUSE)
#include <sanitizer/asan_interface.h>
#endif

namespace vorn {

namespace {

// Cleared by hand: QImage::fill hands larger images to Qt's thread pool, and waking it costs more than
// clearing a few hundred kilobytes on this thread.
void clearPixels(QImage& image)
{
    std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
}

#if defined(VORN_CLEAR_IMAGE_REUSE)
// Freed pixel blocks of large images, most recently freed first, up to kKeptBytes; images anywhere in
// the process give theirs back when their last copy goes, from whichever thread that is.
class KeptPixels {
public:
    // Smaller blocks come from the sanitizer's size classes, which reuse memory by themselves.
    static constexpr std::size_t kSmallestBytes = std::size_t(128) << 10;
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    struct Block {
        uchar* data;
        std::size_t bytes;
    };

    // Never destroyed: an image may give its block back while the process exits.
    static KeptPixels& instance()
    {
        static KeptPixels* kept = new KeptPixels;
        return *kept;
    }

    // The kept block freed longest ago that holds `bytes` without wasting more than it holds (a moving
    // picture changes its size a little from frame to frame), else a new one. Longest ago, so a freed
    // block stays poisoned, and a stale pointer into it reported, for as long as the others allow (the
    // sanitizer's own quarantine holds freed memory back for the same reason).
    Block* take(std::size_t bytes)
    {
        {
            const std::lock_guard lock(mutex_);
            auto best = blocks_.end();
            for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
                if ((*it)->bytes >= bytes && (*it)->bytes / 2 <= bytes)
                    best = it;
            if (best != blocks_.end()) {
                Block* block = *best;
                blocks_.erase(best);
                keptBytes_ -= block->bytes;
                ++reused_;
                ASAN_UNPOISON_MEMORY_REGION(block->data, block->bytes);
                return block;
            }
        }
        const std::size_t rounded = (bytes + 63) / 64 * 64;
        void* data = std::aligned_alloc(64, rounded);
        if (!data)
            return nullptr;
        PageWarmer::mapForWriting(static_cast<uchar*>(data), rounded);
        return new Block{static_cast<uchar*>(data), rounded};
    }

    void giveBack(Block* block)
    {
        ASAN_POISON_MEMORY_REGION(block->data, block->bytes);
        std::list<Block*> dropped;
        {
            const std::lock_guard lock(mutex_);
            blocks_.push_front(block);
            keptBytes_ += block->bytes;
            while (keptBytes_ > kKeptBytes) {
                keptBytes_ -= blocks_.back()->bytes;
                dropped.splice(dropped.end(), blocks_, std::prev(blocks_.end()));
            }
        }
        for (Block* gone : dropped) {
            ASAN_UNPOISON_MEMORY_REGION(gone->data, gone->bytes);
            std::free(gone->data);
            delete gone;
        }
    }

    ClearImageReuse reuse()
    {
        const std::lock_guard lock(mutex_);
        return {true, keptBytes_, reused_};
    }

private:
    std::mutex mutex_;
    std::list<Block*> blocks_;
    std::size_t keptBytes_ = 0;
    std::size_t reused_ = 0;
};

void giveBackPixels(void* info)
{
    KeptPixels::instance().giveBack(static_cast<KeptPixels::Block*>(info));
}

QImage imageOnKeptPixels(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > (1 << 15) || size.height() > (1 << 15))
        return {};
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    if (bytes < KeptPixels::kSmallestBytes)
        return {};
    KeptPixels::Block* block = KeptPixels::instance().take(bytes);
    if (!block)
        return {};
    return QImage(block->data, size.width(), size.height(), qsizetype(size.width()) * 4,
                  QImage::Format_ARGB32_Premultiplied, giveBackPixels, block);
}
#endif

} // namespace

QImage clearImage(QSize size)
{
#if defined(VORN_CLEAR_IMAGE_REUSE)
    if (QImage image = imageOnKeptPixels(size); !image.isNull()) {
        clearPixels(image);
        return image;
    }
#endif
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    PageWarmer::mapForWriting(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    clearPixels(image);
    return image;
}

ClearImageReuse clearImageReuse()
{
#if defined(VORN_CLEAR_IMAGE_REUSE)
    return KeptPixels::instance().reuse();
#else
    return {};
#endif
}

} // namespace vorn
