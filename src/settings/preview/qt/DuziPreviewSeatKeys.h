#pragma once
// The keyboard on the preview's ring. The ring is one Tab stop with a stop for each seat inside it:
// Tab and Shift+Tab go from seat to seat in reading order (layer by layer from the inside, each
// clockwise from the top, as the ring shows them) and leave the ring after the last or before the
// first; the arrows go round; Space and Return do what a click on the seat does. The seat the
// keyboard is on wears the kit's focus ring and is told to assistive technology as the focus: the
// seats are the ring view's own accessible buttons.

#include "duzi/view/DuziViewBody.h"

#include <QObject>

#include <cstddef>
#include <optional>
#include <vector>

namespace vorn {

class DuziViewWidget;

class DuziPreviewSeatKeys final : public QObject {
public:
    explicit DuziPreviewSeatKeys(DuziViewWidget& ring);

    // The seats of `elements` in reading order, as indices into it. The ring view lists the ring, its
    // hub, then the seats layer by layer, `layerSizes` of them; anything else reads as no seats.
    static std::vector<std::size_t> readingOrder(const std::vector<DuziAccessibleElement>& elements,
                                                 const std::vector<std::size_t>& layerSizes);

    // The element the keyboard is on while the ring has the keyboard.
    std::optional<std::size_t> keyboardSeat() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::size_t> seats() const;
    // Moves to the seat `step` away in reading order; false past either end unless it goes round.
    bool move(int step, bool round);
    void activate();
    void shown();
    void tellFocused();

    DuziViewWidget& ring_;
    QWidget* focusRing_;
    std::size_t position_ = 0; // in reading order
    bool active_ = false;
};

} // namespace vorn
