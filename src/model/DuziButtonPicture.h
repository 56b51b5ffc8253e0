#pragma once
// The check of a slot picture that arrives inside a configuration (loaded or imported): not empty, at
// most 600 KB, and an image whose pixel size is 1 to 4096 on each side. Only the image's header is
// read (PNG, JPEG, GIF, BMP, WebP, TIFF); the picture is never decoded here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorn {

inline constexpr std::size_t kButtonPictureBytes = 614400;
inline constexpr std::int64_t kButtonPicturePixels = 4096;

struct DuziPixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    friend bool operator==(const DuziPixelSize&, const DuziPixelSize&) = default;
};

// The pixel size the image's header declares; none when the bytes are no image format read here or
// the header is cut short.
std::optional<DuziPixelSize> imagePixelSize(std::span<const std::uint8_t> bytes);

// None when the picture is acceptable, else the sentence that says why not.
std::optional<std::string> validateButtonPicture(std::span<const std::uint8_t> bytes);

} // namespace vorn
