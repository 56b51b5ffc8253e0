#pragma once
// Gallery pictures of the About page's update row in each of the updater's ten states and of the
// what's-new sheet in its situations, grabbed from the real widgets (so the gallery runs as a widgets
// application).

namespace vorn {

class SceneRegistry;

void addUpdateSectionScenes(SceneRegistry& registry);

} // namespace vorn
