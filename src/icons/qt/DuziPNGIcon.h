#pragma once
// A PNG file the user picks as a slot's picture: checked (size, type, content, transparency) and
// turned into a PNG of at most 256 pixels on its longer side, upright. Files are untrusted: their size
// and pixel size are bounded before anything is decoded.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

class QImage;

namespace vorn {

enum class DuziPNGIconFailure : std::uint8_t { tooLarge = 0, notAPicture = 1, empty = 2, unreadable = 3, notPNG = 4, noTransparency = 5 };

std::string_view message(DuziPNGIconFailure failure);

inline constexpr std::uintmax_t kPNGIconFileBytes = 41943040; // 40 MiB
inline constexpr int kPNGIconLargestSide = 4096;
inline constexpr int kPNGIconStoredSide = 256;

using DuziPNGData = std::vector<std::uint8_t>;

// The normalised PNG bytes of the file, or why it is refused.
std::variant<DuziPNGData, DuziPNGIconFailure> loadPNGIcon(const std::filesystem::path& file);

// The steps of the loader.
std::optional<DuziPNGIconFailure> classifyPNGIcon(std::span<const std::uint8_t> data);
bool hasTransparentPixel(const QImage& image);
std::variant<DuziPNGData, DuziPNGIconFailure> normalisedPNGIcon(std::span<const std::uint8_t> data);
std::optional<DuziPNGData> pngData(const QImage& image);

} // namespace vorn
