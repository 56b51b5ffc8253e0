#pragma once
// Menu snapshots kept in memory for the life of the process and as one JSON file per app, so that an
// app that is not running can still be planned from its last snapshot. Not thread-safe: its owner
// guards it.
//
// Only a complete snapshot with items is kept. A file is read only when memory has nothing for the app;
// a snapshot is answered only for the wanted app version. Cache files come from disk and are not
// trusted: one over 7,999,999 bytes is not read, and one that does not decode, holds more than 4000
// items or a path of more than 12 titles counts as no cache. Every failure is silent.

#include "model/DuziMenuSnapshot.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorn {

class DuziMenuCache {
public:
    static constexpr std::uintmax_t largestFile = 7'999'999;

    // `folder` holds the files ("$XDG_DATA_HOME/vorn/MenuCache"); none keeps snapshots in memory only.
    explicit DuziMenuCache(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

    // saveMenuCache
    void save(const DuziMenuSnapshot& snapshot);
    // loadMenuCache: the snapshot of the app taken from this version of it (both absent match).
    std::optional<DuziMenuSnapshot> load(const std::string& bundleID, const std::optional<std::string>& version);
    // menuCacheURL: none for an identifier that is no safe file name (1 to 255 bytes of ASCII letters,
    // digits, "-", "." and "_", starting with a letter or digit).
    std::optional<std::filesystem::path> fileFor(std::string_view bundleID) const;

    // A cache file's text as a snapshot, with the bounds above; none when it is no usable cache.
    static std::optional<DuziMenuSnapshot> decode(std::string_view text);

private:
    std::optional<std::filesystem::path> folder_;
    std::unordered_map<std::string, DuziMenuSnapshot> memory_;
};

} // namespace vorn
