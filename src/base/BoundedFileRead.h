#pragma once
// Reading a small file that comes from outside (a desktop entry, a config file of the desktop, a cache
// we wrote earlier but someone may have replaced). Only regular files are read, so a FIFO or a device
// node in its place cannot block the caller, and never more than the caller's bound, even when the file
// grows while it is read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vorn {

enum class LinkPolicy { follow, refuse };

// The whole file when it is a regular file of at most `largest` bytes; none when it is missing,
// unreadable, not a regular file, larger, or (with `refuse`) a symbolic link.
std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::uintmax_t largest,
                                           LinkPolicy links = LinkPolicy::follow);

} // namespace vorn
