#pragma once
// The gallery's scenes by name. Each subsystem that draws adds its own (a function that registers
// them), so the gallery grows with the designs.

#include "GalleryScene.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class SceneRegistry {
public:
    // Adds a scene; a name that is taken or not of the form [a-z0-9-]+ is refused (false).
    bool add(GalleryScene scene);
    const GalleryScene* find(const std::string& name) const;
    const std::vector<GalleryScene>& all() const { return scenes_; }

    // Every scene the program knows.
    static SceneRegistry standard();

private:
    std::vector<GalleryScene> scenes_;
};

} // namespace vorn
