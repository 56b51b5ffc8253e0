/*
 * Keeps the recent apps as a published list and mirrors each change to the defaults. The stored
 * list is cleaned once at construction; after that the list in memory leads, and note rebuilds it,
 * publishes it and then writes it.
 */
#include "apprings/DuziRecentApps.h"

#include "base/Json.h"

#include <algorithm>

namespace vorn {

namespace {

std::vector<std::string> readStored(const Defaults& defaults)
{
    std::vector<std::string> list;
    const auto stored = defaults.rawValue(DuziRecentApps::defaultsKey);
    if (!stored || !stored->is_array()) return list;
    for (const auto& entry : *stored) {
        // One entry that is not a text discards the whole list, while empty, overlong or repeated
        // texts are only skipped.
        if (!entry.is_string()) return {};
        const auto& text = entry.get_ref<const std::string&>();
        if (text.empty() || text.size() > DuziRecentApps::maximumIdentifierBytes) continue;
        if (std::find(list.begin(), list.end(), text) != list.end()) continue;
        list.push_back(text);
        if (list.size() == DuziRecentApps::limit) break;
    }
    return list;
}

} // namespace

DuziRecentApps::DuziRecentApps(Defaults& defaults) : order(readStored(defaults)), defaults_(defaults) {}

void DuziRecentApps::note(std::string_view bundleID)
{
    if (bundleID.empty()) return;
    const auto& current = order.value();
    if (!current.empty() && current.front() == bundleID) return;
    std::vector<std::string> updated;
    updated.reserve(std::min(current.size() + 1, limit));
    updated.emplace_back(bundleID);
    // Noting c on [a, b, c] gives [c, a, b]; a new app on a full list of 40 pushes the oldest out.
    for (const auto& entry : current) {
        if (updated.size() == limit) break;
        if (entry != bundleID) updated.push_back(entry);
    }
    order.set(updated);
    Json stored = Json::array();
    for (const auto& entry : updated) stored.push_back(entry);
    // The list is a convenience of the preview; a failed write only loses the order at the next start.
    (void)defaults_.setRawValue(defaultsKey, stored);
}

} // namespace vorn
