#pragma once
// The icon library's contact sheet: every line icon with its name, the design glyphs large, and
// fixture app icons beside the marks traced from them.

#include "toolkit/layer/Layer.h"

namespace vorn {

class SceneRegistry;

void addIconScenes(SceneRegistry& registry);

LayerTree iconContactSheet(double t);

} // namespace vorn
