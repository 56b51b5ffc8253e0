#pragma once
// The desktop picture shown behind the settings preview.

namespace vorn {

class DuziWallpaperCacheService {
public:
    virtual ~DuziWallpaperCacheService() = default;
    virtual void start() = 0; // starts, or refreshes when started
    virtual void stop() = 0;  // stops and forgets the picture
};

} // namespace vorn
