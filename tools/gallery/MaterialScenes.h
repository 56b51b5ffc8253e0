#pragma once
// The glass materials over a picture made in code, the liquid-metal edges at three moments and the
// chrome hub and seat hover.

namespace vorn {

class SceneRegistry;

void addMaterialScenes(SceneRegistry& registry);

} // namespace vorn
