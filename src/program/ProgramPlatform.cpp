#include "program/ProgramPlatform.h"

#include "program/DesktopPlatform.h"
#include "program/InMemoryPlatform.h"

namespace vorn {

std::unique_ptr<ProgramPlatform> choosePlatform(PlatformKind kind)
{
    switch (kind) {
    case PlatformKind::desktop: return std::make_unique<DesktopPlatform>();
    case PlatformKind::inMemory: return std::make_unique<InMemoryPlatform>();
    }
    return nullptr;
}

} // namespace vorn
