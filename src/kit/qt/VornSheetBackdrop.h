#pragma once
// The backdrop of a sheet or popover that floats over the settings window, so it looks like the
// window: the window glass at the look's strength, the window colour over it and the material's
// finish. It follows every change of the window look at once and never takes a click.

#include "base/Subscription.h"
#include "kit/qt/KitWidget.h"

#include <vector>

class QPainter;

namespace vorn {

class VornInterface;
struct VornLook;

class VornSheetBackdrop : public KitWidget {
public:
    // `look` must outlive the backdrop.
    VornSheetBackdrop(VornInterface& look, QWidget* parent = nullptr);

    double strength() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornInterface& look_;
    std::vector<Subscription> subscriptions_;
};

// Paints the backdrop into `rect` (content units) with `radius` corners.
void paintSheetBackdrop(QPainter& painter, const QRectF& rect, double radius, const VornLook& look, bool dark);

} // namespace vorn
