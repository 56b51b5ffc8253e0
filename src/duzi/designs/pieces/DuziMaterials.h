#pragma once
// The desktop's materials and glass as this program draws them: the picture behind the ring (prepared
// once when it opens, see DuziMaterialBackdrop) stretched over the ring's frame, clipped to a shape,
// under a tint that says which material it is. Without a picture the tint alone is drawn.
//
// What is approximated: real glass refracts and lenses what lies behind it (here the lens band along a
// liquid plate's rim shows the lightly blurred image drawn smaller about the plate's centre, so the rim
// bends in what lies just beyond it), answers the pointer with a specular light (not drawn), and lets
// vibrant content take colour from the backdrop (not done). The picture is a still from the
// ring's opening: what changes behind an open ring does not show through it.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

enum class DuziMaterial {
    ultraThin,         // soft image, light white 0.30 / dark grey 0.11 at 0.45
    regular,           // heavy image, light grey 0.96 at 0.72 / dark grey 0.16 at 0.72
    glassRegular,      // the glass effect in its regular style: the ultra-thin material
    glassClear,        // the glass effect in its clear style: the soft image, no tint
};

struct DuziMaterialLook {
    enum class Image { none, soft, heavy, clear };
    Image image = Image::none;
    std::optional<Rgba> tint{};
};

// Whether the environment holds a picture of what lies behind the ring (not a flat colour).
bool duziHasBackdropPicture(const DuziDesignEnvironment& environment);

// The table: which image and which tint a material has in a scheme.
DuziMaterialLook duziMaterialLook(DuziMaterial material, DuziColourScheme scheme);

// `shape` filled with the material at `opacity` (clamped to 0 … 1): the image stretched over the ring's
// frame, then the tint, both clipped to the shape (over a picture the tint covers the picture's whole
// frame, so only the clip cuts its rim). An empty shape or opacity 0 draws nothing.
Layer duziMaterialLayer(DuziMaterial material, const Path& shape, DuziColourScheme scheme,
                        const DuziDesignEnvironment& environment, double opacity = 1);

// The image of a prepared backdrop placed over the ring's frame, under `tint` all over, in a kept group
// of its own; a flat backdrop is a filled rectangle (its tint left to the caller); none without one.
std::optional<Layer> duziBackdropImage(DuziMaterialLook::Image image, const DuziDesignEnvironment& environment,
                                       std::optional<Rgba> tint = std::nullopt);

} // namespace vorn
