// What the launch line and the troubleshooting report say about the machine: hardware model,
// memory footprint, operating system, locale, and the "LAUNCH" line itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vorn {

// The machine's model name from the firmware tables; "unknown machine" when the file is missing,
// unreadable or blank. Control characters are dropped and the text is bounded.
std::string readHardwareModel(const std::filesystem::path& productNameFile);
// The model of this machine (/sys/class/dmi/id/product_name), read once and kept.
const std::string& hardwareModel();

// Resident memory in MiB as "%.0f MB" (e.g. "183 MB"), "?" when it cannot be read.
std::string memoryFootprintText(const std::filesystem::path& statmFile = "/proc/self/statm");

// PRETTY_NAME of an os-release file ("Linux" when missing), then a blank and `kernelRelease`
// when that is not empty.
std::string operatingSystemVersion(const std::filesystem::path& osReleaseFile,
                                   const std::string& kernelRelease);
// The same for this machine: /etc/os-release (else /usr/lib/os-release) and uname's release.
std::string operatingSystemVersion();

// The user's locale as an identifier like "de_CH", from LC_ALL, LC_MESSAGES or LANG without the
// code set and modifier; "C" when none is set.
std::string localeIdentifier();

struct DuziLaunchFacts {
    std::string version;
    std::string build;
    std::string bundleIdentifier;
    std::string bundlePath;
    std::string systemVersion;
    std::string hardwareModel;
    std::uint64_t physicalMemoryBytes = 0;
    long processorCount = 0;
    std::string locale;
    std::string memory;

    bool operator==(const DuziLaunchFacts&) const = default;

    // The running machine and process; version, build and identifier come from the caller.
    static DuziLaunchFacts gather(std::string version, std::string build,
                                  std::string bundleIdentifier);
};

// "LAUNCH 1.4 (build 57, release build), bundle vorn, at /usr/bin/vorn, Linux Debian GNU/Linux 12
// (bookworm) 6.1.0-18-amd64, ThinkPad X1, 16 GB RAM, 8 cores, locale de_CH, memory 61 MB"
std::string launchLine(const DuziLaunchFacts& facts);

} // namespace vorn
