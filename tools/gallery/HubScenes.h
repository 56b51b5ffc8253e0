#pragma once
// Scenes of the hub and its close glyph: every design's hub for each glass (none, frost, liquid) and
// paint (light, dark, metal), at rest and hovered (`hub-<design>-<glass>-<paint>-<rest|hovered>`), and
// the close glyph's poses per design (`close-<design>-<hidden|rest|hovered|closing>`), drawn large.

namespace vorn {

class SceneRegistry;

void addHubScenes(SceneRegistry& registry);

} // namespace vorn
