#pragma once
// The font files the program carries in its resources, by face name. Size-tuned names ("-m<n>") map
// to their base face's file (we carry no size-tuned cuts), so every name the naming rule gives draws.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct AppFontFile {
    std::string resource; // Qt resource path of the file
    int weight = 400;     // the cut's weight, 100...900
};

// The file that draws a face name, or none for a name we carry no file for.
std::optional<AppFontFile> appFontFile(std::string_view faceName);

// The face name without its size suffix: "Inter-m3-Regular" gives "Inter-Regular".
std::string baseFaceName(std::string_view faceName);

} // namespace vorn
