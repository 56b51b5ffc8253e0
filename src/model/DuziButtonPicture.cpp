#include "model/DuziButtonPicture.h"

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t be16(Bytes b, std::size_t at) { return (std::uint32_t(b[at]) << 8) | b[at + 1]; }
std::uint32_t le16(Bytes b, std::size_t at) { return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8); }
std::uint32_t be32(Bytes b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
std::uint32_t le24(Bytes b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16);
}

bool startsWith(Bytes b, std::size_t at, const char* magic)
{
    const std::size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

std::optional<DuziPixelSize> png(Bytes b)
{
    // Signature, then the IHDR chunk first: length, type, width, height.
    if (b.size() < 24 || !startsWith(b, 12, "IHDR")) return std::nullopt;
    return DuziPixelSize{be32(b, 16), be32(b, 20)};
}

std::optional<DuziPixelSize> jpeg(Bytes b)
{
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // image data before any frame header
        const std::uint32_t length = be16(b, at + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            return DuziPixelSize{be16(b, at + 7), be16(b, at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<DuziPixelSize> gif(Bytes b)
{
    if (b.size() < 10) return std::nullopt;
    return DuziPixelSize{le16(b, 6), le16(b, 8)};
}

std::optional<DuziPixelSize> bmp(Bytes b)
{
    if (b.size() < 26) return std::nullopt;
    const std::uint32_t header = le32(b, 14);
    if (header == 12) return DuziPixelSize{le16(b, 18), le16(b, 20)};
    if (header < 40) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto height = static_cast<std::int32_t>(le32(b, 22));
    // A negative height stores the rows top-down; the size is its magnitude.
    return DuziPixelSize{width, height < 0 ? -static_cast<std::int64_t>(height) : height};
}

std::optional<DuziPixelSize> webp(Bytes b)
{
    if (b.size() < 30) return std::nullopt;
    if (startsWith(b, 12, "VP8 ")) {
        if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return std::nullopt;
        return DuziPixelSize{le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
    }
    if (startsWith(b, 12, "VP8L")) {
        if (b[20] != 0x2F) return std::nullopt;
        const std::uint32_t bits = le32(b, 21);
        return DuziPixelSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (startsWith(b, 12, "VP8X")) return DuziPixelSize{le24(b, 24) + 1, le24(b, 27) + 1};
    return std::nullopt;
}

std::optional<DuziPixelSize> tiff(Bytes b)
{
    const bool little = b[0] == 'I';
    auto u16 = [&](std::size_t at) { return little ? le16(b, at) : be16(b, at); };
    auto u32 = [&](std::size_t at) { return little ? le32(b, at) : be32(b, at); };
    if (b.size() < 8) return std::nullopt;
    const std::uint32_t ifd = u32(4);
    if (ifd > b.size() || b.size() - ifd < 2) return std::nullopt;
    const std::uint32_t count = u16(ifd);
    std::optional<std::int64_t> width, height;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * 12;
        if (entry + 12 > b.size()) return std::nullopt;
        const std::uint32_t tag = u16(entry);
        const std::uint32_t type = u16(entry + 2);
        const std::int64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        if (tag == 256) width = value;
        if (tag == 257) height = value;
    }
    if (!width || !height) return std::nullopt;
    return DuziPixelSize{*width, *height};
}

} // namespace

std::optional<DuziPixelSize> imagePixelSize(std::span<const std::uint8_t> bytes)
{
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return png(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return jpeg(bytes);
    if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a")) return gif(bytes);
    if (startsWith(bytes, 0, "BM")) return bmp(bytes);
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return webp(bytes);
    if (startsWith(bytes, 0, "II*") || startsWith(bytes, 0, "MM")) {
        if (bytes.size() >= 4 && (bytes[0] == 'I' ? (bytes[2] == 42 && bytes[3] == 0) : (bytes[2] == 0 && bytes[3] == 42)))
            return tiff(bytes);
    }
    return std::nullopt;
}

std::optional<std::string> validateButtonPicture(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return std::string("A button's picture is empty.");
    if (bytes.size() > kButtonPictureBytes) return std::string("A button's picture is larger than Vorn keeps (600 KB).");
    const auto size = imagePixelSize(bytes);
    if (!size || size->width < 1 || size->height < 1)
        return std::string("A button's picture is not a picture Vorn can read.");
    if (size->width > kButtonPicturePixels || size->height > kButtonPicturePixels)
        return std::string("A button's picture is larger than Vorn keeps.");
    return std::nullopt;
}

} // namespace vorn
