// ScreenInfo over Qt's screen list (QGuiApplication::screens) and QCursor. Needs a QGuiApplication.
#pragma once

#include "platform/ScreenInfo.h"

namespace vorn {

class QtScreens final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override;
    std::optional<ScreenPoint> pointer() const override;
};

} // namespace vorn
