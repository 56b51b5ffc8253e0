#include "apprings/menus/DuziMenuCache.h"

#include "apprings/menus/DuziMenuCapture.h"
#include "base/AtomicFile.h"
#include "base/BoundedFileRead.h"
#include "base/Json.h"
#include "model/json/DuziMenuSnapshotJson.h"

#include <system_error>

namespace vorn {

namespace {

bool asciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::optional<std::filesystem::path> DuziMenuCache::fileFor(std::string_view bundleID) const
{
    if (!folder_ || bundleID.empty() || bundleID.size() > 255 || !asciiLetterOrDigit(bundleID.front())) return std::nullopt;
    for (const char c : bundleID)
        if (!asciiLetterOrDigit(c) && c != '-' && c != '.' && c != '_') return std::nullopt;
    return *folder_ / (std::string(bundleID) + ".json");
}

void DuziMenuCache::save(const DuziMenuSnapshot& snapshot)
{
    if (!snapshot.complete || snapshot.items.empty()) return;
    memory_[snapshot.bundleID] = snapshot;
    const auto file = fileFor(snapshot.bundleID);
    if (!file) return;
    std::error_code ignored;
    std::filesystem::create_directories(*folder_, ignored);
    if (const auto text = dumpJson(toJson(snapshot))) writeFileAtomically(file->string(), *text);
}

std::optional<DuziMenuSnapshot> DuziMenuCache::load(const std::string& bundleID,
                                                    const std::optional<std::string>& version)
{
    auto known = memory_.find(bundleID);
    if (known == memory_.end()) {
        const auto file = fileFor(bundleID);
        if (!file) return std::nullopt;
        const auto text = readBoundedFile(*file, largestFile, LinkPolicy::refuse);
        if (!text) return std::nullopt;
        auto snapshot = decode(*text);
        if (!snapshot) return std::nullopt;
        known = memory_.insert_or_assign(bundleID, std::move(*snapshot)).first;
    }
    if (known->second.appVersion != version) return std::nullopt;
    return known->second;
}

std::optional<DuziMenuSnapshot> DuziMenuCache::decode(std::string_view text)
{
    if (text.size() > largestFile) return std::nullopt;
    const auto json = parseJson(text);
    if (!json) return std::nullopt;
    auto snapshot = fromJson<DuziMenuSnapshot>(*json);
    if (!snapshot) return std::nullopt;
    if (snapshot->items.size() > DuziMenuCapture::mostItems) return std::nullopt;
    for (const auto& item : snapshot->items)
        if (item.descriptor.path.size() > DuziMenuCapture::longestPath) return std::nullopt;
    return std::move(*snapshot);
}

} // namespace vorn
