#pragma once
// GSettings and xfconf as GIO reaches them. A schema is looked up before it is opened (opening one
// that is not installed aborts the process), and xfconf is asked over the session bus with a short
// timeout and without starting its daemon, so a desktop that does not run it costs one failed call.

#include "platform/DesktopWallpaperSettings.h"

namespace vorn {

class GioGSettings final : public GSettingsSource {
public:
    std::optional<std::string> string(std::string_view schema, std::string_view key) override;
};

class GioXfconf final : public XfconfSource {
public:
    std::optional<std::map<std::string, std::string>> properties(std::string_view channel,
                                                                 std::string_view base) override;
};

} // namespace vorn
