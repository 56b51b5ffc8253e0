/*
 * Stores a captured menu: details of the application, the list of its items, and whether, when and
 * how quickly the capture was made. Each item wraps a command descriptor with two flags and is
 * converted by the first pair of functions, which the snapshot's pair calls for every list entry.
 * Reading stops at the first error, and nested errors gain the name of each enclosing level on the
 * way out.
 */
#include "model/json/DuziMenuSnapshotJson.h"

#include "model/json/DuziJsonFields.h"
#include "model/json/DuziMenuCommandDescriptorJson.h"

namespace vorn {

Json toJson(const DuziMenuItemSnapshot& value)
{
    Json json = Json::object();
    json["descriptor"] = toJson(value.descriptor);
    json["isEnabled"] = value.isEnabled;
    json["canPress"] = value.canPress;
    return json;
}
template <>
Decoded<DuziMenuItemSnapshot> fromJson<DuziMenuItemSnapshot>(const Json& json)
{
    // The record helper adds "descriptor" to errors from inside the descriptor, so they can be
    // told apart from errors in the item's own keys.
    auto descriptor = duzi_json::record<DuziMenuCommandDescriptor>(json, "descriptor");
    if (!descriptor) return descriptor.error();
    auto isEnabled = readRequired<bool>(json, "isEnabled");
    if (!isEnabled) return isEnabled.error();
    auto canPress = readRequired<bool>(json, "canPress");
    if (!canPress) return canPress.error();
    return DuziMenuItemSnapshot{std::move(*descriptor), *isEnabled, *canPress};
}
Json toJson(const DuziMenuSnapshot& value)
{
    Json json = Json::object();
    json["bundleID"] = value.bundleID;
    if (value.appName) json["appName"] = *value.appName;
    if (value.appVersion) json["appVersion"] = *value.appVersion;
    if (value.locale) json["locale"] = *value.locale;
    Json list = Json::array();
    for (const auto& item : value.items) list.push_back(toJson(item));
    json["items"] = std::move(list);
    json["complete"] = value.complete;
    json["elapsedMilliseconds"] = value.elapsedMilliseconds;
    json["capturedAt"] = value.capturedAt;
    return json;
}
template <>
Decoded<DuziMenuSnapshot> fromJson<DuziMenuSnapshot>(const Json& json)
{
    using namespace duzi_json;
    DuziMenuSnapshot snapshot;
    auto bundleID = text(json, "bundleID", kShortTextBytes);
    if (!bundleID) return bundleID.error();
    snapshot.bundleID = std::move(*bundleID);
    // Pairs each key with a pointer to the field it fills, so the three optional texts share one
    // set of checks. The pairs must have one common type, so a field of another type cannot join
    // this list.
    for (auto [key, field] : {std::pair{"appName", &snapshot.appName}, std::pair{"appVersion", &snapshot.appVersion},
                              std::pair{"locale", &snapshot.locale}}) {
        auto value = textIfPresent(json, key, kShortTextBytes);
        if (!value) return value.error();
        *field = std::move(*value);
    }

    // The list is walked by hand rather than with texts, since its entries are records and their
    // errors should carry an index.
    auto items = present(json, "items");
    if (!items) return items.error();
    if (*items == nullptr) return json_detail::missingKey("items");
    const Json& list = **items;
    if (!list.is_array()) return wrongType("items", "an array", list);
    // Refuses 8001 entries or more before anything is reserved or decoded.
    if (list.size() > kSnapshotItems) return tooLong("items", kSnapshotItems);
    snapshot.items.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = fromJson<DuziMenuItemSnapshot>(list[i]);
        // Indexes count from zero, so a fault in the fourth item is reported under items[3]. A
        // single bad item fails the whole snapshot rather than being skipped.
        if (!item) return item.error().within("items[" + std::to_string(i) + "]");
        snapshot.items.push_back(std::move(*item));
    }

    // The remaining fields are required; a snapshot without them is refused even when its items
    // were read without error.
    auto complete = readRequired<bool>(json, "complete");
    if (!complete) return complete.error();
    snapshot.complete = *complete;
    auto elapsed = signedNumber(json, "elapsedMilliseconds");
    if (!elapsed) return elapsed.error();
    snapshot.elapsedMilliseconds = *elapsed;
    auto capturedAt = readRequired<double>(json, "capturedAt");
    if (!capturedAt) return capturedAt.error();
    snapshot.capturedAt = *capturedAt;
    return snapshot;
}
} // namespace vorn
