#pragma once
// The fill of cards and panels that float over the settings content or stand alone (dialogs, menus,
// the search panel, sheets, the tray card): painted inside the window in the chosen material, or,
// backed behind the window, the window background itself. The glass card puts it behind its content
// in a rounded rectangle and a card surface around it.

#include "kit/KitPaint.h"
#include "kit/VornMaterial.h"

#include <vector>

namespace vorn {

enum class VornBacking { inWindow, behindWindow };

std::vector<KitLayer> floatingFillPaint(VornBacking backing, VornMaterial material, double transparency, bool dark);

// The opacity of the in-window tint layer (0 for plain, which is opaque grey).
double floatingFillTintOpacity(VornMaterial material, double transparency, bool dark);

} // namespace vorn
