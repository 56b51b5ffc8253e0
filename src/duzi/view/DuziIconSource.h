#pragma once
// Where the glyphs' pictures come from: the icon the desktop shows for a file (an app's desktop entry
// icon from the icon theme, a folder's or a document's by its type) and thumbnails of picture data.
// Plain code asks through this interface; DuziQtIconSource (duzi/view/qt) answers with the icon theme
// and Qt's image readers, and tests answer with fixtures. Both answers come from untrusted files, so an
// implementation bounds every file and every picture before decoding it and answers none for what it
// refuses.

#include "toolkit/layer/PixelBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziIconSource {
public:
    virtual ~DuziIconSource() = default;
    // The desktop's icon for the file at `path` (symbolic links followed), drawn into `side` × `side`
    // pixels; none when the file has no icon that can be drawn.
    virtual std::optional<PixelBuffer> fileIcon(const std::string& path, int side) const = 0;
    // A thumbnail of picture bytes, its orientation applied, at most `maxPixels` on its longer side;
    // none when the bytes are no picture the reader accepts.
    virtual std::optional<PixelBuffer> pictureThumbnail(const std::vector<std::uint8_t>& data, int maxPixels) const = 0;
};

} // namespace vorn
