#pragma once
// Scenes of the ring view: each design's ring at rest, light and dark (`ring-<design>-<light|dark>`),
// drawn by the view with the design pieces it is given today.

namespace vorn {

class SceneRegistry;

void addRingViewScenes(SceneRegistry& registry);

} // namespace vorn
