/*
 * Walks the device list, parses each report descriptor and keeps the devices that count as mice.
 * Both public functions share this filter and the naming fallback but merge differently. One keeps
 * the first device per location, the other pools the input fields of external interfaces with
 * equal name, vendor and product, then sorts them into buttons and extra controls. No state is
 * kept between calls.
 */
#include "input/DuziMice.h"

#include "platform/HidDeviceList.h"
#include "platform/HidReportDescriptor.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace vorn::DuziMice {
namespace {

constexpr std::int64_t genericDesktop = 1;
constexpr std::int64_t buttonPage = 9;
constexpr std::int64_t consumerPage = 12;
constexpr std::int64_t horizontalScroll = 0x238; // a consumer usage, but the wheel's
constexpr std::int64_t vendorPages = 0xFF00;

std::string nameOf(const HidDeviceInfo& device)
{
    if (!device.product.empty()) return device.product;
    if (!device.manufacturer.empty()) return device.manufacturer;
    return "Pointing device";
}

// The device's input fields when it is a mouse; none otherwise.
std::optional<std::vector<HidInputElement>> mouseElements(const HidDeviceInfo& device)
{
    const auto read = HidReportDescriptor::read(device.reportDescriptor);
    if (!read.summary) return std::nullopt;
    const auto& collections = read.summary->topLevelCollections;
    const bool mouse = std::any_of(collections.begin(), collections.end(), [](const HidUsagePair& c) {
        // On the Generic Desktop page usage 2 is Mouse and usage 1 is Pointer.
        return c.page == genericDesktop && (c.usage == 2 || c.usage == 1);
    });
    if (!mouse) return std::nullopt;
    return read.summary->inputs;
}

} // namespace

std::vector<DuziMouse> connected(const HidDeviceList& list)
{
    std::vector<DuziMouse> mice;
    std::set<std::string> seen;
    for (const auto& device : list.devices()) {
        const auto elements = mouseElements(device);
        if (!elements) continue;
        DuziMouse mouse;
        mouse.name = nameOf(device);
        // Two mice of one model at different locations stay separate rows; without locations,
        // equal names fall together.
        mouse.id = device.location.empty() ? mouse.name : device.location;
        // The first mouse with an id wins, so a later interface at the same location does not add
        // to its button count.
        if (!seen.insert(mouse.id).second) continue;
        std::int64_t highest = 0;
        for (const auto& e : *elements)
            if (e.usagePage == buttonPage) highest = std::max(highest, e.usage);
        // This is the highest usage, not the number of fields: usages 1, 2, 3 and 5 give 5. With
        // no Button-page field the count stays empty.
        if (highest >= 1) mouse.buttonCount = highest;
        mice.push_back(std::move(mouse));
    }
    std::stable_sort(mice.begin(), mice.end(), [](const DuziMouse& a, const DuziMouse& b) { return a.name < b.name; });
    return mice;
}

std::vector<DuziMouseInventory> pointingDevices(const HidDeviceList& list)
{
    using Key = std::tuple<std::string, std::optional<std::int64_t>, std::optional<std::int64_t>>;
    std::vector<std::pair<Key, std::vector<HidInputElement>>> groups;
    for (const auto& device : list.devices()) {
        if (device.builtIn) continue;
        const auto elements = mouseElements(device);
        if (!elements) continue;
        // A missing vendor or product is part of the key and matches only another missing one.
        const Key key{nameOf(device), device.vendorID, device.productID};
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (group == groups.end()) {
            groups.push_back({key, {}});
            // The push may move the vector's storage, so the iterator is taken again.
            group = std::prev(groups.end());
        }
        group->second.insert(group->second.end(), elements->begin(), elements->end());
    }

    std::vector<DuziMouseInventory> out;
    for (const auto& [key, elements] : groups) {
        DuziMouseInventory inventory;
        std::tie(inventory.name, inventory.vendorID, inventory.productID) = key;
        std::set<std::int64_t> buttons;
        std::set<std::pair<std::int64_t, std::int64_t>> controls;
        for (const auto& e : elements) {
            if (e.usagePage == buttonPage) {
                // Usage 4 becomes button 3; usage 1, the left button, is left out. Button-page
                // fields outside the range are dropped too and never become extra controls.
                if (e.usage >= 2 && e.usage <= 32) buttons.insert(e.usage - 1);
                continue;
            }
            if (e.usage >= 0x10000) continue;
            const bool consumer = e.usagePage == consumerPage && e.usage != horizontalScroll;
            // Only vendor fields whose range lies within 0 to 1 count as switches; one running
            // from 0 to 255 is skipped.
            const bool vendorSwitch = e.usagePage >= vendorPages && e.logicalMin >= 0 && e.logicalMax <= 1;
            if (!consumer && !vendorSwitch) continue;
            // Pooled interfaces can repeat a control, and only its first appearance is kept.
            if (!controls.insert({e.usagePage, e.usage}).second) continue;
            inventory.extraControls.push_back({e.usagePage, e.usage, inventory.name});
        }
        inventory.standardButtons.assign(buttons.begin(), buttons.end());
        out.push_back(std::move(inventory));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DuziMouseInventory& a, const DuziMouseInventory& b) { return a.name < b.name; });
    return out;
}

} // namespace vorn::DuziMice
