#pragma once
// What a kept frame image shows, draw unit by draw unit, so that the next frame into the same image
// redraws only the pixels that changed.
//
// A unit is a layer drawn straight into the image (a top-level layer, or the child of a plain group
// that draws its children straight through) with the placement and opacity it is drawn at, and the
// image pixels it can touch. Two units are the same when their layers are equal by value and they
// are placed and faded alike: then they draw the same pixels. Between two frames, units kept in the
// same order change nothing; every other unit damages the pixels it covered and the pixels it covers
// now. Redrawing every unit that meets the damage, in order, over cleared damage, gives the image a
// full redraw would.
//
// A keyed group drawn from its kept picture by a move alone lands that picture on whole pixels: two
// such units of one picture that land on the same pixels draw the same pixels, however their
// placements differ within a pixel, and are the same too (a slow move costs no redraw until the
// picture steps a pixel).

#include "toolkit/layer/Layer.h"

#include <QRect>
#include <QSize>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class FrameDamage {
public:
    struct Unit {
        const Layer* layer = nullptr; // inside the tree the units were taken from
        QTransform device;            // the layer's parent coordinates -> the image's pixels
        double opacity = 1;           // the painter's opacity it is drawn at
        QRect pixels;                 // the image pixels it can touch
        // For a keyed group whose kept picture is placed by a move alone (or a plain group around one
        // that leaves its picture as it is): the whole pixel the picture's own origin lands on (its
        // raster's origin goes on top), at the raster scale it is kept at.
        struct Landing {
            QPoint pixel;
            double scale = 0;
            friend bool operator==(const Landing&, const Landing&) = default;
        };
        std::optional<Landing> landing{};
    };

    // What changed from the kept frame to `units` (taken from `tree`, which is kept with them for the
    // next frame) in an image of `size` pixels at `scale`. A unit equal to a kept one keeps its pixels;
    // `measure` gives the pixels of the others (bounds cost a walk of the layer's subtree, so units
    // that stay are not measured again). `pictured` tells whether a unit with a landing will be drawn
    // from its kept picture; it is asked only of a unit that lands as a kept one did, and without it
    // units are the same only when placed alike. `differing` is asked first of a unit and the kept unit
    // in its place when both are placed and faded alike: it adds to `damage` the pixels in which the two
    // draw differently (none when they are the same) and gives true, or gives false when it cannot tell,
    // and the unit is then looked for as above. A seat whose lamp alone fades costs the lamp's pixels, not
    // the seat's.
    struct Change {
        bool whole = false;       // draw everything (a first frame, a new size or scale, or most pixels changed)
        std::vector<QRect> rects; // otherwise these pixels only (none: nothing changed)
    };
    Change update(LayerTree tree, std::vector<Unit> units, QSize size, double scale,
                  const std::function<QRect(const Unit&)>& measure = {},
                  const std::function<bool(const Unit&)>& pictured = {},
                  const std::function<bool(const Unit&, const Unit&, std::vector<QRect>&)>& differing = {});
    // The units of the kept frame, with their pixels.
    const std::vector<Unit>& units() const { return units_; }

    // A clock's tick drawn into the kept frame's tree where it stands: `draw` gives the groups at `places`
    // (child indices from the tree's layers down) new children, and may set the tree's `animating` and
    // `tickInterval`; nothing else in the tree changes, so the units keep their layers.
    struct InPlace {
        std::vector<std::vector<std::size_t>> places;
        std::function<void(LayerTree&)> draw;
    };
    // The kept frame's tree (none when no frame is kept), and the image it was drawn into.
    const LayerTree* keptTree() const { return valid_ ? &tree_ : nullptr; }
    LayerTree* keptTree() { return valid_ ? &tree_ : nullptr; }
    QSize size() const { return size_; }
    double scale() const { return scale_; }
    // The kept unit drawn from `layer` (a layer of the kept tree), if it is one.
    std::optional<std::size_t> unitOf(const Layer* layer) const;
    // A kept unit's layer changed in place and may now touch `pixels` too.
    void widen(std::size_t unit, const QRect& pixels);
    // What to draw for `damage` (pixels of the kept image): the rectangles within the image, merged, or
    // the whole image when they cover most of it.
    Change settled(std::vector<QRect> damage) const;

    // Forget the kept frame: the next one is drawn whole.
    void reset();

    // Damaged rectangles merged into at most `most` rectangles that hold them all (fewer, larger
    // rectangles cost less to walk the units for than many small ones).
    static std::vector<QRect> merged(std::vector<QRect> rects, std::size_t most);

private:
    LayerTree tree_;
    std::vector<Unit> units_;
    QSize size_;
    double scale_ = 0;
    bool valid_ = false;
};

// The same layer drawn alike (the pixels follow from these, so they are not compared).
bool operator==(const FrameDamage::Unit& a, const FrameDamage::Unit& b);
// The same kept picture landing on the same pixels at the same opacity: the same pixels once both
// are known to be drawn from their kept picture.
bool landsAlike(const FrameDamage::Unit& a, const FrameDamage::Unit& b);

} // namespace vorn
