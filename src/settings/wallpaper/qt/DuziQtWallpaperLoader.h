#pragma once
// Decodes picked wallpaper files with Qt's image readers (HEIC with libheif) on a worker queue of its own, never on the
// main thread: the picture turned as its orientation says, refused when it would need more memory
// than the limit, then cut into the preview's canvas. Answers come back through the main scheduler.

#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "settings/wallpaper/DuziWallpaperCache.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vorn {

class DuziQtWallpaperLoader final : public DuziWallpaperFileLoader {
public:
    // The largest picture decoded, in pixels (a 16K × 8K wallpaper; 512 MiB at 4 bytes a pixel).
    static constexpr long long kMaxPixels = 16384LL * 8192LL;

    explicit DuziQtWallpaperLoader(Scheduler& main);
    ~DuziQtWallpaperLoader() override;

    void load(const DuziWallpaperPick& pick, DuziWallpaperImageDone done) override;

    // The decoding itself, on the caller's thread: the canvas, or none.
    static std::optional<DesktopPictureImage> decode(const DuziWallpaperPick& pick);
    // The file's picture as decoded (turned upright), or none; bigger than the limit is none. HEIC
    // files are read with the libheif of that file name, loaded at the first one.
    static std::optional<DesktopPictureImage> decodeWhole(const std::filesystem::path& path, long long maxPixels = kMaxPixels,
                                                          const std::string& heifLibrary = "libheif.so.1");

private:
    Scheduler& main_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SerialQueue queue_{"vorn.wallpaper-decode"};
};

} // namespace vorn
