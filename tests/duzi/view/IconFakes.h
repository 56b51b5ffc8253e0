#pragma once
// Icon sources and a tracer for tests: icons are solid squares of a chosen colour (none for listed
// paths), pictures decode when they start with "PIC", and the tracer gives a fixed mark whose colour
// and quality the test picks, counting its calls.
#include "duzi/view/DuziIconCaches.h"

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace vorn::test {

struct FakeIconSource final : DuziIconSource {
    std::set<std::string> iconless;
    mutable int iconCalls = 0;
    mutable int pictureCalls = 0;
    std::uint8_t grey = 200;

    std::optional<PixelBuffer> fileIcon(const std::string& path, int side) const override
    {
        ++iconCalls;
        if (iconless.count(path)) return std::nullopt;
        PixelBuffer pixels{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 0)};
        // An opaque square in the middle half, transparent round it.
        for (int y = side / 4; y < 3 * side / 4; ++y)
            for (int x = side / 4; x < 3 * side / 4; ++x) {
                const std::size_t at = 4 * (static_cast<std::size_t>(y) * side + x);
                pixels.bytes[at] = pixels.bytes[at + 1] = pixels.bytes[at + 2] = grey;
                pixels.bytes[at + 3] = 255;
            }
        return pixels;
    }
    std::optional<PixelBuffer> pictureThumbnail(const std::vector<std::uint8_t>& data, int) const override
    {
        ++pictureCalls;
        if (data.size() < 3 || data[0] != 'P' || data[1] != 'I' || data[2] != 'C') return std::nullopt;
        return PixelBuffer{8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255)};
    }
};

struct FakeTracer final : DuziIconPieces {
    DuziPlainIconPieces plain;
    mutable int traces = 0;
    mutable int symbolsDrawn = 0;
    std::uint8_t red = 255, green = 255, blue = 255;
    DuziIconMarkQuality quality = DuziIconMarkQuality::good;
    bool refuses = false;

    Layer libraryIcon(const std::string& n, double w, Box f, Rgba i) const override { return plain.libraryIcon(n, w, f, i); }
    std::string replacementName(const std::string& n) const override { return plain.replacementName(n); }
    std::optional<Layer> systemSymbol(const std::string& n, double p, Box f, Rgba i) const override
    {
        ++symbolsDrawn;
        if (n == "unknown.symbol") return std::nullopt;
        return plain.systemSymbol(n, p, f, i);
    }
    std::optional<PixelBuffer> systemSymbolImage(const std::string& name) const override
    {
        if (name != "star.fill") return std::nullopt;
        // 100 × 100 with a 50-point mark in the middle.
        PixelBuffer image{100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 0)};
        for (int y = 25; y < 75; ++y)
            for (int x = 25; x < 75; ++x) image.bytes[4 * (static_cast<std::size_t>(y) * 100 + x) + 3] = 255;
        return image;
    }
    std::optional<DuziIconMarkResult> traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const override
    {
        ++traces;
        if (refuses || pixels.size() != static_cast<std::size_t>(4 * size * size) || size < 32) return std::nullopt;
        DuziIconMarkResult mark;
        mark.size = size;
        const std::size_t n = static_cast<std::size_t>(size) * size;
        mark.alpha.assign(n, 0);
        mark.tone.assign(n, 0);
        mark.rgb.assign(3 * n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            mark.alpha[i] = pixels[4 * i + 3] / 255.0f;
            mark.tone[i] = pixels[4 * i + 3] / 255.0f;
            mark.rgb[3 * i] = red;
            mark.rgb[3 * i + 1] = green;
            mark.rgb[3 * i + 2] = blue;
        }
        mark.quality = quality;
        return mark;
    }
    Layer keyboardLockMark(Box f, Rgba i) const override { return plain.keyboardLockMark(f, i); }
};

// A folder under the system's temporary folder, removed with its contents at the end.
struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder()
    {
        path = std::filesystem::temp_directory_path() / ("vorn-icons-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    std::string file(const std::string& name, const std::string& content = "x") const
    {
        const auto p = path / name;
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return p.string();
    }
};

// Caches over the fakes with mark files in `folder`.
struct IconWorld {
    TemporaryFolder folder;
    std::shared_ptr<FakeIconSource> source = std::make_shared<FakeIconSource>();
    std::shared_ptr<FakeTracer> tracer = std::make_shared<FakeTracer>();
    DuziIconCaches caches;
    explicit IconWorld(DuziIconCacheBounds bounds = {}) : caches(bounds)
    {
        caches.setSource(source);
        caches.setPieces(tracer);
        caches.setMarkFolder((folder.path / "IconMarks").string());
    }
};

} // namespace vorn::test
