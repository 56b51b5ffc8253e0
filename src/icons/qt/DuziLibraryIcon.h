#pragma once
// Library icons as layers: a line icon is its joined path stroked with round caps and joins, a design
// entry is a filled glyph built from discs and path operations. Both come out as one outline that is
// filled in the ink, so a stroked icon and a solid glyph paint the same way.

#include "toolkit/layer/Box.h"
#include "toolkit/layer/Layer.h"
#include "toolkit/layer/Path.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziLibraryShape {
    std::optional<Path> drawing; // the line drawing in the 24-unit space, to be stroked
    std::optional<Path> solid;   // a glyph in the 24-unit space, filled as it is
    double weight = 2;           // stroke width in drawing units

    // The outline in a w × h frame whose origin is (0, 0): the 24-unit square is centred in it and
    // scaled to its shorter side.
    Path path(double width, double height) const;
};

// The shape of a symbol name ("lc." optional) at a weight; neither drawing nor glyph for a name
// outside the library.
DuziLibraryShape libraryShape(std::string_view name, double weight);

// The library icon filled in `ink` inside `frame`; an empty group for a name outside the library.
Layer libraryIconLayer(std::string_view name, double weight, Box frame, Rgba ink);

// The filled glyph of a design entry ("lc." optional), built once and kept; none for other names.
std::optional<Path> libraryGlyph(std::string_view name);
// Builds the glyph of a bare design name; none for other names.
std::optional<Path> drawDesignGlyph(std::string_view name);
// The closed 160-point outline of a four-lobed gem around (12, 12).
Path gemOutline(double outer, double inner, double power);

// A copy of `path` with every point mapped by `scale` then moved by `offset`.
Path scaledPath(const Path& path, double scale, Vec2 offset);

} // namespace vorn
