#include "duzi/view/DuziBackdropBeneath.h"

#include <memory>
#include <vector>

namespace vorn {

namespace {

// Whether `image` is one of the backdrop's pictures.
bool isBackdropPicture(const ImageLayer& image, const DuziMaterialBackdrop& backdrop)
{
    const PixelBuffer* p = image.pixels.get();
    return p && (p == backdrop.soft.get() || p == backdrop.heavy.get() || p == backdrop.clear.get());
}

// How many times the layer (masks included) draws one of the backdrop's pictures.
int picturesIn(const Layer& layer, const DuziMaterialBackdrop& backdrop)
{
    if (const auto* image = std::get_if<ImageLayer>(&layer.node)) return isBackdropPicture(*image, backdrop) ? 1 : 0;
    const GroupLayer* group = layer.group();
    if (!group) return 0;
    int count = group->mask ? picturesIn(*group->mask, backdrop) : 0;
    for (const Layer& child : group->children) count += picturesIn(child, backdrop);
    return count;
}

bool blendsAnywhere(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    if (!group) return false;
    if (group->blendMode != BlendMode::normal) return true;
    for (const Layer& child : group->children)
        if (blendsAnywhere(child)) return true;
    return false;
}

// A group that draws its first child's pixels where they are, as they are, but for a clip.
bool plain(const GroupLayer& group)
{
    return group.transform.isIdentity() && group.opacity >= 1 && !group.mask && !group.shadow && group.blurRadius == 0 &&
           group.brightness == 0 && !group.hasColourEffects() && group.rasterScale == 1 && group.blendMode == BlendMode::normal;
}

// Whether the layer is one of the backdrop's pictures, alone or at the bottom of a group that keeps it
// (with its tint) and places it (see duziBackdropImage); such a group moves with the picture whole.
bool showsPicture(const Layer& layer, const DuziMaterialBackdrop& backdrop)
{
    const auto isPicture = [&](const Layer& l) {
        const auto* image = std::get_if<ImageLayer>(&l.node);
        return image && isBackdropPicture(*image, backdrop);
    };
    if (isPicture(layer)) return true;
    const GroupLayer* group = layer.group();
    return group && !group->key.empty() && !group->children.empty() && isPicture(group->children.front());
}

// Follows first children from `layer` through plain groups, gathering their clips, until `found`
// says a layer is the one sought. The path of groups to it, or none.
template <typename Found>
std::optional<std::vector<Layer*>> bottomPath(Layer& layer, Found found)
{
    std::vector<Layer*> path;
    Layer* at = &layer;
    while (true) {
        if (found(*at)) {
            path.push_back(at);
            return path;
        }
        GroupLayer* group = std::get_if<GroupLayer>(&at->node);
        if (!group || !plain(*group) || group->children.empty()) return std::nullopt;
        path.push_back(at);
        at = &group->children.front();
    }
}

// The clips along a path of groups (its last layer excluded), outermost first.
std::vector<Path> clipsAlong(const std::vector<Layer*>& path)
{
    std::vector<Path> clips;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (const GroupLayer* g = path[i]->group(); g && g->clip) clips.push_back(*g->clip);
    return clips;
}

} // namespace

std::optional<Layer> duziLiftBackdropPicture(Layer& surface, const DuziMaterialBackdrop* backdrop, const std::string& key)
{
    if (!backdrop || backdrop->flat || key.empty()) return std::nullopt;
    if (picturesIn(surface, *backdrop) != 1 || blendsAnywhere(surface)) return std::nullopt;
    // The material that holds the picture (its tint with it) is what moves beneath: drawn whole, its
    // own clip and opacity go with it, and only the clips around it are shared with the surface.
    const auto path = bottomPath(surface, [&](const Layer& l) {
        const GroupLayer* g = l.group();
        if (!g || g->children.empty()) return false;
        return showsPicture(g->children.front(), *backdrop);
    });
    if (!path || path->size() < 2) return std::nullopt;

    const std::vector<Path> clips = clipsAlong(*path);
    Layer picture = std::move(*path->back());
    auto& siblings = std::get<GroupLayer>((*path)[path->size() - 2]->node).children;
    siblings.erase(siblings.begin());
    // A material cut by the very outline the plate cuts it by (the usual plate) is kept under the key
    // itself: a group around it would cost a raster of its own at every new capture (cleared, the
    // outline filled again, composited) only to cut the rim by the same outline a second time, which
    // fades the picture there twice where the plate's veil over it fades once.
    if (GroupLayer* material = std::get_if<GroupLayer>(&picture.node);
        material && clips.size() == 1 && material->key.empty() && material->clip && *material->clip == clips.front()) {
        material->key = key;
        return picture;
    }
    // The outermost clip goes on the kept layer itself: its raster is cut once, where a group of its own
    // would cost a picture of its own (cleared, cut and copied) at every new capture, for the same pixels.
    for (std::size_t i = clips.size(); i-- > 1;) {
        GroupLayer clipped;
        clipped.clip = clips[i];
        clipped.children.push_back(std::move(picture));
        picture = std::move(clipped);
    }
    GroupLayer beneath;
    beneath.key = key;
    if (!clips.empty()) beneath.clip = clips.front();
    beneath.children.push_back(std::move(picture));
    return beneath;
}

} // namespace vorn
