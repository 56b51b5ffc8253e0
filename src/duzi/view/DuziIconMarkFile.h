#pragma once
// The icon-mark file: one app's traced mark kept on disk so that it is traced once per app version.
// The content is 8·256² + 8 bytes (a quality byte, three zero bytes, the luma as a little-endian float,
// the white mark plane, the colour mark plane; planes RGBA premultiplied, top row first), stored as a
// raw DEFLATE stream. The file's name is the FNV-1a hash of a key made of the app's path and its
// modification time, so a changed or moved app gets a new file and the old one is simply left behind.
//
// Files are read back from disk, where anything may have changed them: reading inflates at most the
// content's size and refuses a stream that would give more, a content of another length, a quality of
// 3 or more and a luma that is not a number in 0…1. A refused file reads as missing.

#include "duzi/view/DuziIconPieces.h"
#include "toolkit/layer/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// A mark as the caches hold it: white mark, colour mark, trace quality (0 poor, 1 fair, 2 good) and
// the mean luminance of the colour mark.
struct DuziIconMarkPlanes {
    PixelBuffer mark;
    PixelBuffer colour;
    std::uint8_t quality = 0;
    float luma = 0.5f;

    friend bool operator==(const DuziIconMarkPlanes& a, const DuziIconMarkPlanes& b)
    {
        return a.mark.width == b.mark.width && a.mark.height == b.mark.height && a.mark.bytes == b.mark.bytes &&
               a.colour.width == b.colour.width && a.colour.height == b.colour.height && a.colour.bytes == b.colour.bytes &&
               a.quality == b.quality && a.luma == b.luma;
    }
};

struct DuziIconMarkFile {
    static constexpr int side = 256;
    static constexpr std::size_t planeBytes = 4u * side * side;
    static constexpr std::size_t contentBytes = 2 * planeBytes + 8; // 524,296
    // Larger files are not even read (a stream of the content never needs this much).
    static constexpr std::size_t largestFile = 1024 * 1024;

    // "1|<path>|<mtime>|18.0|30.0".
    static std::string keyText(std::string_view path, double modificationTime);
    // Shortest round-trip fixed form, with ".0" for whole numbers (1700000000.0, 1.25).
    static std::string decimal(double value);
    static std::uint64_t fnv1a(std::string_view bytes);
    // Lower-case hexadecimal of the key's hash + ".mark".
    static std::string fileName(std::string_view keyText);

    // The planes of a trace (rows turned top first), with its quality and luma.
    static std::optional<DuziIconMarkPlanes> fromTrace(const DuziIconMarkResult& trace);
    // Mean Rec. 709 luminance of the colour over pixels whose alpha is above 0.5; 0.5 without any.
    static float luma(const DuziIconMarkResult& trace);

    // The stored bytes of a mark (none when its planes are not 256 × 256).
    static std::optional<std::string> encode(const DuziIconMarkPlanes& mark);
    // The mark in stored bytes, or none when they are refused (see above).
    static std::optional<DuziIconMarkPlanes> decode(std::string_view stored);

    // Raw DEFLATE both ways; inflate gives none when the output would exceed `limit` or the stream is bad.
    static std::optional<std::string> deflateRaw(std::string_view bytes);
    static std::optional<std::string> inflateRaw(std::string_view stream, std::size_t limit);
};

} // namespace vorn
