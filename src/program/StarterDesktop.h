#pragma once
// The desktop's apps and keys for the rings the program makes by itself, asked of the platform's
// default-app lookup.

#include "model/DuziStarterDesktop.h"
#include "platform/DesktopDefaultApps.h"

namespace vorn {

DuziStarterDesktop starterDesktopOf(const DesktopDefaultApps& desktop);

} // namespace vorn
