#pragma once
// The glyphs' process-wide caches and the app-icon and icon-mark lookups behind them. An app's icon
// is drawn once into 128 pixels (shown at 64 points); its mark (white and colour, with the trace's
// quality and luma) is traced once per app version and kept in memory and in an icon-mark file
// (DuziIconMarkFile) under $XDG_CACHE_HOME/vorn/IconMarks.
//
// Every store here is a KeptMemo keyed by path (or picture key): bounded in entries and bytes, the least
// recently used going first, counted in the cache registry, emptied when no ring has been shown for a
// minute, and keeping nothing while the registry keeps nothing.
// `purgeIconCaches` (the settings window closed) empties all but the scales; `emptyAtQuit` the icons,
// grey copies and marks.
//
// A failure anywhere in the mark pipeline gives no mark and is not remembered, so the next request
// traces again; a refused or unreadable mark file is traced again and written anew. Picture data that
// gives no thumbnail is remembered as such for its key, so it is not decoded again on every redraw.
//
// Main thread only. Tests make their own instance; the program configures `shared()`.

#include "duzi/view/DuziIconImage.h"
#include "duzi/view/DuziIconMarkFile.h"
#include "duzi/view/DuziIconPieces.h"
#include "duzi/view/DuziIconSource.h"
#include "toolkit/layer/KeptMemo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Most entries of each store: a ring shows at most three layers of twelve seats and a fan, and the
// settings window a preview of it and a few dozen slot cards; past these, the least recently drawn is
// made again. Each picture store is also bounded in bytes (DuziIconCaches.cpp).
struct DuziIconCacheBounds {
    std::size_t icons = 128;   // app icons, marks, grey copies, thumbnails
    std::size_t scales = 512;  // optical scales of images and of symbols
    std::size_t symbols = 256; // system-symbol outlines
};

class DuziIconCaches {
public:
    explicit DuziIconCaches(DuziIconCacheBounds bounds = {});

    static DuziIconCaches& shared();

    void setSource(std::shared_ptr<const DuziIconSource> source) { source_ = std::move(source); }
    void setPieces(std::shared_ptr<const DuziIconPieces> pieces);
    // The folder of the mark files; none keeps marks in memory only.
    void setMarkFolder(std::optional<std::string> folder) { markFolder_ = std::move(folder); }
    const std::optional<std::string>& markFolder() const { return markFolder_; }
    const DuziIconPieces& pieces() const { return *pieces_; }
    // The pieces' system symbol, kept for each pieces, name, size, frame and ink asked for (the last
    // `DuziIconCacheBounds::symbols`): every frame asks again for each symbol glyph, whose outline the pieces would build anew from
    // its arcs. A request with a number that is not finite is not kept.
    std::optional<Layer> systemSymbol(const std::string& name, double pointSize, Box frame, Rgba ink);
    const DuziIconSource* source() const { return source_.get(); }

    // $XDG_CACHE_HOME/vorn/IconMarks when that is an absolute path, else $HOME/.cache/vorn/IconMarks.
    static std::optional<std::string> defaultMarkFolder();

    // The app icon drawn into 128 × 128 pixels, shown at 64 points; none when nothing is at the path.
    std::optional<DuziIconImage> smallAppIcon(const std::string& path);
    std::optional<DuziIconImage> cachedPathIcon(const std::string& path);
    std::optional<DuziIconImage> cachedPathIconMark(const std::string& path);
    // 0 poor, 1 fair, 2 good; 3 when the path has no mark.
    std::uint8_t cachedPathIconKind(const std::string& path);
    // The mark's mean luma; none when the path has no mark.
    std::optional<float> markLuma(const std::string& path);

    // The disk file, else a fresh trace that is then stored.
    std::optional<DuziIconMarkPlanes> iconMarkFor(const std::string& path);
    std::optional<std::string> iconMarkCachePath(const std::string& path) const;
    static std::optional<DuziIconMarkPlanes> loadIconMark(const std::string& file);
    static void storeIconMark(const DuziIconMarkPlanes& mark, const std::string& file);

    // Empties app icons, grey copies, marks (with their colour copies, qualities and lumas) and thumbnails.
    void purgeIconCaches();
    // Empties app icons, grey copies and marks.
    void emptyAtQuit();

    // Warms every cache a slot's glyph reads, so the first frame reads no file.
    void prewarm(const std::vector<std::string>& appPaths, const std::vector<std::string>& flatPaths);

    // The glyph's own stores (DuziSlotGlyph reads and fills them): grey copies of icons and pictures,
    // picture thumbnails (none: the data gives no thumbnail), and the optical scales of images and
    // symbols.
    KeptMemo<std::string, DuziIconImage> greyIcons;
    KeptMemo<std::string, std::optional<DuziIconImage>> pictureThumbnails;
    KeptMemo<std::string, double> opticalScales;
    KeptMemo<std::string, double> symbolScales;
    static double markScale(const std::string& key); // the three built-in marks

    // What happened, for tests and benchmarks.
    struct Counts {
        int traces = 0;
        int markFilesRead = 0;
        int markFilesWritten = 0;
        int iconsDrawn = 0;
    };
    const Counts& counts() const { return counts_; }
    std::size_t entries() const;

private:
    struct Mark {
        DuziIconImage mark;
        DuziIconImage colour;
        std::uint8_t quality = 0;
        float luma = 0;
    };
    // The mark kept for `path`, traced or read on a miss; null when the path has none.
    const Mark* markOf(const std::string& path);

    std::shared_ptr<const DuziIconSource> source_;
    std::shared_ptr<const DuziIconPieces> pieces_;
    struct SymbolRequest {
        const DuziIconPieces* pieces = nullptr;
        std::string name;
        double size = 0;
        Box frame;
        Rgba ink;
        friend bool operator==(const SymbolRequest&, const SymbolRequest&) = default;
    };
    KeptMemo<SymbolRequest, std::optional<Layer>> symbols_;
    std::optional<std::string> markFolder_;
    KeptMemo<std::string, DuziIconImage> appIcons_;
    KeptMemo<std::string, Mark> marks_;
    Counts counts_;
};

} // namespace vorn
