#include "duzi/view/DuziIconCaches.h"

#include "base/AtomicFile.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorn {

namespace {

constexpr int markSide = DuziIconMarkFile::side;

constexpr std::size_t kMiB = std::size_t(1) << 20;

std::size_t imageBytes(const std::string& key, const DuziIconImage& image) { return key.size() + image.bytes(); }

std::size_t thumbnailBytes(const std::string& key, const std::optional<DuziIconImage>& image)
{
    return key.size() + (image ? image->bytes() : sizeof(image));
}

std::size_t scaleBytes(const std::string& key, const double&) { return key.size() + sizeof(double); }

bool exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

std::optional<double> modificationTime(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

} // namespace

DuziIconCaches::DuziIconCaches(DuziIconCacheBounds bounds)
    : greyIcons("glyph grey icons", bounds.icons, imageBytes, 4 * kMiB),
      pictureThumbnails("glyph picture thumbnails", bounds.icons, thumbnailBytes, 8 * kMiB),
      opticalScales("glyph optical scales", bounds.scales, scaleBytes),
      symbolScales("glyph symbol scales", bounds.scales, scaleBytes), pieces_(std::make_shared<DuziPlainIconPieces>()),
      symbols_("system symbols", bounds.symbols), appIcons_("app icons", bounds.icons, imageBytes, 12 * kMiB),
      // Two planes of 256 × 256 pixels a mark: half a megabyte.
      marks_("icon marks", bounds.icons,
             [](const std::string& key, const Mark& m) { return key.size() + m.mark.bytes() + m.colour.bytes(); }, 48 * kMiB)
{
}

DuziIconCaches& DuziIconCaches::shared()
{
    static DuziIconCaches caches;
    return caches;
}

void DuziIconCaches::setPieces(std::shared_ptr<const DuziIconPieces> pieces)
{
    pieces_ = pieces ? std::move(pieces) : std::make_shared<DuziPlainIconPieces>();
    symbols_.clear(); // the old pieces' symbols are never asked for again
}

std::optional<Layer> DuziIconCaches::systemSymbol(const std::string& name, double pointSize, Box frame, Rgba ink)
{
    // A number that is not finite never equals itself: such a request would never be found again.
    const bool finite = std::isfinite(pointSize) && std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
                        std::isfinite(frame.height) && std::isfinite(ink.red) && std::isfinite(ink.green) &&
                        std::isfinite(ink.blue) && std::isfinite(ink.alpha);
    if (!finite) return pieces_->systemSymbol(name, pointSize, frame, ink);
    return symbols_.get(SymbolRequest{pieces_.get(), name, pointSize, frame, ink},
                         [&] { return pieces_->systemSymbol(name, pointSize, frame, ink); });
}

std::optional<std::string> DuziIconCaches::defaultMarkFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/vorn/IconMarks";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/vorn/IconMarks";
    return std::nullopt;
}

double DuziIconCaches::markScale(const std::string& key)
{
    if (key == "mark:vorn") return 1.0;
    if (key == "mark:adobe") return 0.890625;
    if (key == "vorn.zarariruz") return 0.9453125;
    return 1.0;
}

std::optional<DuziIconImage> DuziIconCaches::smallAppIcon(const std::string& path)
{
    if (const DuziIconImage* kept = appIcons_.find(path)) return *kept;
    if (!exists(path) || !source_) return std::nullopt;
    auto pixels = source_->fileIcon(path, 128);
    ++counts_.iconsDrawn;
    if (!pixels || !pixels->isValid()) return std::nullopt;
    return appIcons_.keep(path, DuziIconImage::make(std::move(*pixels), {64, 64}));
}

const DuziIconCaches::Mark* DuziIconCaches::markOf(const std::string& path)
{
    if (const Mark* kept = marks_.find(path)) return kept;
    if (!exists(path)) return nullptr;
    auto planes = iconMarkFor(path);
    if (!planes) return nullptr;
    return &marks_.keep(path, Mark{DuziIconImage::make(std::move(planes->mark)), DuziIconImage::make(std::move(planes->colour)),
                                   planes->quality, planes->luma});
}

std::optional<DuziIconImage> DuziIconCaches::cachedPathIcon(const std::string& path)
{
    if (const Mark* mark = markOf(path)) return mark->mark;
    return std::nullopt;
}

std::optional<DuziIconImage> DuziIconCaches::cachedPathIconMark(const std::string& path)
{
    if (const Mark* mark = markOf(path)) return mark->colour;
    return std::nullopt;
}

std::uint8_t DuziIconCaches::cachedPathIconKind(const std::string& path)
{
    const Mark* mark = markOf(path);
    return mark ? mark->quality : 3;
}

std::optional<float> DuziIconCaches::markLuma(const std::string& path)
{
    if (const Mark* mark = markOf(path)) return mark->luma;
    return std::nullopt;
}

std::optional<std::string> DuziIconCaches::iconMarkCachePath(const std::string& path) const
{
    if (!markFolder_) return std::nullopt;
    const auto mtime = modificationTime(path);
    if (!mtime) return std::nullopt;
    return *markFolder_ + "/" + DuziIconMarkFile::fileName(DuziIconMarkFile::keyText(path, *mtime));
}

std::optional<DuziIconMarkPlanes> DuziIconCaches::iconMarkFor(const std::string& path)
{
    const auto file = iconMarkCachePath(path);
    if (file) {
        ++counts_.markFilesRead;
        if (auto mark = loadIconMark(*file)) return mark;
    }
    if (!source_) return std::nullopt;
    auto icon = source_->fileIcon(path, markSide);
    if (!icon || icon->width != markSide || icon->height != markSide || !icon->isValid()) return std::nullopt;
    // The tracer reads rows bottom first.
    std::vector<std::uint8_t> flipped(icon->bytes.size());
    const std::size_t row = 4u * markSide;
    for (int y = 0; y < markSide; ++y)
        std::copy_n(icon->bytes.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(markSide - 1 - y)),
                    row, flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    ++counts_.traces;
    const auto trace = pieces_->traceIconMark(flipped, markSide);
    if (!trace || trace->size != markSide) return std::nullopt;
    auto planes = DuziIconMarkFile::fromTrace(*trace);
    if (!planes) return std::nullopt;
    if (file) {
        storeIconMark(*planes, *file);
        ++counts_.markFilesWritten;
    }
    return planes;
}

std::optional<DuziIconMarkPlanes> DuziIconCaches::loadIconMark(const std::string& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > DuziIconMarkFile::largestFile) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) return std::nullopt;
    return DuziIconMarkFile::decode(bytes);
}

void DuziIconCaches::storeIconMark(const DuziIconMarkPlanes& mark, const std::string& file)
{
    const auto stored = DuziIconMarkFile::encode(mark);
    if (!stored) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    writeFileAtomically(file, *stored, 0600); // a failed write leaves the mark in memory only
}

void DuziIconCaches::purgeIconCaches()
{
    appIcons_.clear();
    greyIcons.clear();
    marks_.clear();
    pictureThumbnails.clear();
}

void DuziIconCaches::emptyAtQuit()
{
    appIcons_.clear();
    greyIcons.clear();
    marks_.clear();
}

void DuziIconCaches::prewarm(const std::vector<std::string>& appPaths, const std::vector<std::string>& flatPaths)
{
    for (const auto& path : appPaths) smallAppIcon(path);
    for (const auto& path : flatPaths) cachedPathIcon(path);
}

std::size_t DuziIconCaches::entries() const
{
    return appIcons_.size() + greyIcons.size() + marks_.size() + pictureThumbnails.size();
}

} // namespace vorn
