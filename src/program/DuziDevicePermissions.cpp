#include "program/DuziDevicePermissions.h"

#include <unistd.h>

namespace vorn {

namespace {
// /dev holds a few hundred entries; the bound keeps a strange folder from stalling the main thread.
constexpr int kMaxEntries = 4096;
} // namespace

DuziDevicePermissions::DuziDevicePermissions(std::filesystem::path deviceFolder)
    : deviceFolder_(std::move(deviceFolder))
{
}

bool DuziDevicePermissions::canReadDevices() const
{
    std::error_code error;
    std::filesystem::directory_iterator entries(deviceFolder_, error);
    if (error) return false;
    int seen = 0;
    for (const auto& entry : entries) {
        if (++seen > kMaxEntries) break;
        const std::string name = entry.path().filename().string();
        if (name.rfind("hidraw", 0) == 0 && ::access(entry.path().c_str(), R_OK) == 0) return true;
    }
    return false;
}

} // namespace vorn
