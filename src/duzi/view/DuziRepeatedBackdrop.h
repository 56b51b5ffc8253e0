#pragma once
// A ring opened again over the same desktop captures the same picture. Its glass keeps pictures made
// from the last capture (the seats', the hub's and the caption's plates), which name that capture's
// pixels: handing out the last capture again when the new one holds the same pixels keeps every one of
// them, where a new capture, however alike, would make each be drawn again before the first frame.

#include "duzi/view/DuziDesignPieces.h"

#include <memory>

namespace vorn {

class DuziRepeatedBackdrop {
public:
    // `fresh` itself, or the last one kept when `fresh` shows exactly the same pictures at the same size.
    // A missing capture is handed on and forgets nothing.
    std::shared_ptr<const DuziMaterialBackdrop> keep(std::shared_ptr<const DuziMaterialBackdrop> fresh);

    // Whether two prepared backdrops show the same pictures (their identities aside).
    static bool samePictures(const DuziMaterialBackdrop& a, const DuziMaterialBackdrop& b);

private:
    std::shared_ptr<const DuziMaterialBackdrop> last_;
};

} // namespace vorn
