#include "settings/wallpaper/qt/HeifLibrary.h"

#include "base/LoadedLibrary.h"

namespace vorn {

const HeifCalls* heifCalls(const std::string& fileName)
{
    return loadedCalls<HeifCalls>(fileName, [](const LoadedLibrary& l, HeifCalls& c) {
        return l.find(c.contextAlloc, "heif_context_alloc") && l.find(c.contextFree, "heif_context_free") &&
               l.find(c.readFromFile, "heif_context_read_from_file") &&
               l.find(c.primaryHandle, "heif_context_get_primary_image_handle") &&
               l.find(c.handleWidth, "heif_image_handle_get_width") && l.find(c.handleHeight, "heif_image_handle_get_height") &&
               l.find(c.handleRelease, "heif_image_handle_release") && l.find(c.decodeImage, "heif_decode_image") &&
               l.find(c.planeReadonly, "heif_image_get_plane_readonly") && l.find(c.imageWidth, "heif_image_get_width") &&
               l.find(c.imageHeight, "heif_image_get_height") && l.find(c.imageRelease, "heif_image_release");
    });
}

} // namespace vorn
