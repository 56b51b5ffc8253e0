#include "duzi/view/DuziIconMarkFile.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vorn {

std::string DuziIconMarkFile::decimal(double value)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ec == std::errc{} ? result.ptr : buffer);
    if (text.empty()) text = "0";
    if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string DuziIconMarkFile::keyText(std::string_view path, double modificationTime)
{
    std::string key = "1|";
    key.append(path);
    key += '|';
    key += decimal(modificationTime);
    key += "|18.0|30.0";
    return key;
}

std::uint64_t DuziIconMarkFile::fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string DuziIconMarkFile::fileName(std::string_view keyText)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fnv1a(keyText), 16);
    return std::string(buffer, result.ptr) + ".mark";
}

float DuziIconMarkFile::luma(const DuziIconMarkResult& trace)
{
    const std::size_t count = std::min(trace.alpha.size(), trace.rgb.size() / 3);
    double sum = 0;
    std::size_t lit = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(trace.alpha[i] > 0.5f)) continue;
        sum += 0.2126 * trace.rgb[3 * i] / 255.0 + 0.7152 * trace.rgb[3 * i + 1] / 255.0 +
               0.0722 * trace.rgb[3 * i + 2] / 255.0;
        ++lit;
    }
    return lit == 0 ? 0.5f : static_cast<float>(sum / static_cast<double>(lit));
}

namespace {

std::uint8_t byteOf(double v)
{
    if (!(v > 0)) return 0; // NaN too
    return static_cast<std::uint8_t>(std::floor(std::min(v, 255.0)));
}

} // namespace

std::optional<DuziIconMarkPlanes> DuziIconMarkFile::fromTrace(const DuziIconMarkResult& trace)
{
    const int s = trace.size;
    if (s < 1 || s > 4096) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
    if (trace.alpha.size() != n || trace.tone.size() != n || trace.rgb.size() != 3 * n) return std::nullopt;
    DuziIconMarkPlanes planes;
    planes.mark = PixelBuffer{s, s, std::vector<std::uint8_t>(4 * n)};
    planes.colour = PixelBuffer{s, s, std::vector<std::uint8_t>(4 * n)};
    for (int y = 0; y < s; ++y) {
        const std::size_t row = static_cast<std::size_t>(s - 1 - y) * static_cast<std::size_t>(s);
        for (int x = 0; x < s; ++x) {
            const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(s) + static_cast<std::size_t>(x);
            const std::size_t to = 4 * (row + static_cast<std::size_t>(x));
            const std::uint8_t t = byteOf(double(trace.tone[from]) * 255);
            std::fill_n(planes.mark.bytes.begin() + static_cast<std::ptrdiff_t>(to), 4, t);
            const double a = trace.alpha[from];
            planes.colour.bytes[to] = byteOf(a * trace.rgb[3 * from]);
            planes.colour.bytes[to + 1] = byteOf(a * trace.rgb[3 * from + 1]);
            planes.colour.bytes[to + 2] = byteOf(a * trace.rgb[3 * from + 2]);
            planes.colour.bytes[to + 3] = byteOf(a * 255);
        }
    }
    planes.quality = static_cast<std::uint8_t>(trace.quality);
    planes.luma = luma(trace);
    return planes;
}

std::optional<std::string> DuziIconMarkFile::deflateRaw(std::string_view bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<std::string> DuziIconMarkFile::inflateRaw(std::string_view input, std::size_t limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
    // One byte of room beyond the limit tells a stream that stops at the limit from one that goes on.
    std::string out(limit + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || written > limit) return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<std::string> DuziIconMarkFile::encode(const DuziIconMarkPlanes& mark)
{
    if (mark.mark.width != side || mark.mark.height != side || !mark.mark.isValid() || mark.colour.width != side ||
        mark.colour.height != side || !mark.colour.isValid() || mark.quality > 2)
        return std::nullopt;
    std::string content(contentBytes, '\0');
    content[0] = static_cast<char>(mark.quality);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(mark.luma);
    for (int i = 0; i < 4; ++i) content[4 + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    std::memcpy(content.data() + 8, mark.mark.bytes.data(), planeBytes);
    std::memcpy(content.data() + 8 + planeBytes, mark.colour.bytes.data(), planeBytes);
    return deflateRaw(content);
}

std::optional<DuziIconMarkPlanes> DuziIconMarkFile::decode(std::string_view stored)
{
    if (stored.size() > largestFile) return std::nullopt;
    const auto content = inflateRaw(stored, contentBytes);
    if (!content || content->size() != contentBytes) return std::nullopt;
    const auto quality = static_cast<std::uint8_t>((*content)[0]);
    if (quality > 2) return std::nullopt;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(static_cast<unsigned char>((*content)[4 + i])) << (8 * i);
    const float luma = std::bit_cast<float>(bits);
    if (!(luma >= 0.0f && luma <= 1.0f)) return std::nullopt;
    DuziIconMarkPlanes mark;
    mark.quality = quality;
    mark.luma = luma;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content->data());
    mark.mark = PixelBuffer{side, side, std::vector<std::uint8_t>(bytes + 8, bytes + 8 + planeBytes)};
    mark.colour = PixelBuffer{side, side, std::vector<std::uint8_t>(bytes + 8 + planeBytes, bytes + contentBytes)};
    return mark;
}

} // namespace vorn
