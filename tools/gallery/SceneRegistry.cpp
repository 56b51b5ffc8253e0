/*
 * Keeps the gallery's scenes in a vector in the order they were added and looks them up by a
 * linear search on the name. The standard registry is filled by calling each subsystem's function
 * in turn, and each of those passes its scenes through the same check.
 */
#include "SceneRegistry.h"

#include "HaloScenes.h"
#include "HubScenes.h"
#include "IconScenes.h"
#include "MaterialScenes.h"
#include "RingViewScenes.h"
#include "SeatScenes.h"
#include "SignatureScenes.h"
#include "DesignScenes.h"
#include "OrnamentScenes.h"
#include "ToolkitScenes.h"

#include <algorithm>

namespace vorn {

bool SceneRegistry::add(GalleryScene scene)
{
    const bool wellFormed = !scene.name.empty() && scene.name.size() <= 64 &&
                            std::all_of(scene.name.begin(), scene.name.end(), [](char c) {
                                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                            });
    // A scene without a build function is refused too. The first holder of a name keeps it.
    if (!wellFormed || !scene.build || find(scene.name))
        return false;
    scenes_.push_back(std::move(scene));
    return true;
}

const GalleryScene* SceneRegistry::find(const std::string& name) const
{
    // The result points into the vector, so a later add may leave it dangling.
    for (const GalleryScene& scene : scenes_)
        if (scene.name == name)
            return &scene;
    return nullptr;
}

SceneRegistry SceneRegistry::standard()
{
    SceneRegistry registry;
    addToolkitScenes(registry);
    addRingViewScenes(registry);
    addDesignScenes(registry);
    addHubScenes(registry);
    addSeatScenes(registry);
    addIconScenes(registry);
    addSignatureScenes(registry);
    addMaterialScenes(registry);
    addOrnamentScenes(registry);
    addHaloScenes(registry);
    return registry;
}

} // namespace vorn
