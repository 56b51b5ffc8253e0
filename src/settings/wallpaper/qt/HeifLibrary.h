#pragma once
// libheif's functions the wallpaper loader calls, loaded at the first HEIC picture (see
// base/LoadedLibrary.h): a run that never shows one maps neither libheif nor its codecs.

#include <libheif/heif.h>

#include <string>

namespace vorn {

struct HeifCalls {
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_file) readFromFile = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryHandle = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
};

// The table for that library file; null when it cannot be loaded.
const HeifCalls* heifCalls(const std::string& fileName);

} // namespace vorn
