#include "settings/preview/DuziSwitcherStrip.h"

#include "model/DuziBrand.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziLimits.h"
#include "settings/preview/DuziAppSwitcher.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn {

namespace {

DuziStripChip chipOf(DuziStripChip::Kind kind)
{
    DuziStripChip chip;
    chip.kind = kind;
    return chip;
}

} // namespace

bool DuziSwitcherStrip::atRingLimit(const DuziAppSwitcher& switcher)
{
    const DuziConfiguration& own = switcher.ownConfiguration();
    const std::size_t rings = own.groups.size();
    const std::size_t fans = std::min(fanOwnedIDs(own).size(), rings);
    return rings - fans >= DuziLimits::maximumGroups || rings >= DuziLimits::maximumEntries;
}

double DuziSwitcherStrip::glyphSize(const std::string& symbol)
{
    static constexpr std::array<std::string_view, 8> marks{
        "circle.grid.cross.fill", "lc.duzi-chrome", "lc.duzi-obsidian", "lc.duzi-ceramic",
        "lc.duzi-halo",           "lc.duzi-console", "lc.duzi-dial",    "lc.duzi-solaris"};
    return std::find(marks.begin(), marks.end(), symbol) != marks.end() ? 8.5 : 10.5;
}

double DuziSwitcherStrip::forward(double offset, double largest) { return std::min(offset + kScrollStep, largest); }

double DuziSwitcherStrip::backward(double offset) { return std::max(offset - kScrollStep, 0.0); }

double DuziSwitcherStrip::rowWidth(double contentWidth) { return std::clamp(contentWidth, 1.0, kWidestRow); }

std::vector<DuziStripChip> DuziSwitcherStrip::chips(const DuziAppSwitcher& switcher,
                                                    const std::optional<Uuid>& selectedGroupID,
                                                    const std::optional<Uuid>& hovered)
{
    std::vector<DuziStripChip> out;
    const DuziConfiguration& own = switcher.ownConfiguration();

    DuziStripChip add = chipOf(DuziStripChip::Kind::add);
    if (atRingLimit(switcher)) {
        // The two limits read alike here: the count the user can reach is the eight of their own
        // unless the whole list is full, and then it says so.
        const std::size_t shown = own.groups.size() >= DuziLimits::maximumEntries ? DuziLimits::maximumEntries
                                                                                   : DuziLimits::maximumGroups;
        add.help = "You have " + std::to_string(shown) + " rings, the most " + DuziBrand::name + " allows";
        add.dimmed = true;
    } else {
        add.help = "Add a ring";
    }
    out.push_back(add);

    const std::vector<DuziGroup> row = rowRings(own, selectedGroupID);
    const bool ownRings = switcher.editingOwnRings();
    for (std::size_t i = 1; i < row.size(); ++i) {
        const DuziGroup& ring = row[i];
        DuziStripChip chip = chipOf(DuziStripChip::Kind::ring);
        chip.ringID = ring.id;
        chip.symbol = ring.symbol;
        chip.help = ring.name;
        chip.selected = switcher.ringChipSelected(ring.id, selectedGroupID);
        chip.removeBadge = hovered == ring.id || (ownRings && selectedGroupID == ring.id);
        chip.glyphSize = glyphSize(ring.symbol);
        out.push_back(chip);
    }
    if (!own.groups.empty()) {
        const DuziGroup& first = own.groups.front();
        DuziStripChip chip = chipOf(DuziStripChip::Kind::firstRing);
        chip.ringID = first.id;
        chip.symbol = first.symbol;
        chip.selected = switcher.firstChipSelected(selectedGroupID);
        chip.active = switcher.firstChipActive();
        chip.help = first.name + (chip.active ? " (opens now)" : "");
        chip.glyphSize = glyphSize(first.symbol);
        out.push_back(chip);
    }

    const bool appsOn = switcher.appsShown();
    std::vector<DuziAppAssignment> apps = appsOn ? switcher.appEntries() : std::vector<DuziAppAssignment>{};
    // The divider parts the first ring from the apps; with app rings off it still closes a longer row.
    if (!apps.empty() || row.size() > 1) out.push_back(chipOf(DuziStripChip::Kind::divider));
    // The ring that opens now is looked up once, not once per chip.
    const std::optional<Uuid> opensNow = apps.empty() ? std::nullopt : switcher.activeAppDuziID(switcher.activeBundleID());
    for (DuziAppAssignment& app : apps) {
        DuziStripChip chip = chipOf(DuziStripChip::Kind::app);
        chip.selected = switcher.appChipSelected(app);
        chip.active = opensNow == app.profileID;
        chip.help = app.name + (chip.active ? " (opens now). " : ". ") + "Show it in Apps";
        chip.app = std::move(app);
        out.push_back(chip);
    }
    return out;
}

DuziSwitcherStrip::EdgeFade DuziSwitcherStrip::edgeFade(bool moreBefore, bool moreAfter)
{
    return EdgeFade{{moreBefore ? 0.0 : 1.0, 1, 1, moreAfter ? 0.0 : 1.0}};
}

std::optional<std::size_t> DuziSwitcherStrip::centredChip(const std::vector<DuziStripChip>& chips,
                                                          const std::optional<Uuid>& editingProfileID)
{
    const auto find = [&chips](auto matches) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < chips.size(); ++i)
            if (matches(chips[i])) return i;
        return std::nullopt;
    };
    if (editingProfileID)
        if (auto app = find([&](const DuziStripChip& c) {
                return c.kind == DuziStripChip::Kind::app && c.app && c.app->profileID == *editingProfileID;
            }))
            return app;
    if (auto selected = find([](const DuziStripChip& c) { return c.ringID && c.selected; })) return selected;
    return find([](const DuziStripChip& c) { return c.kind == DuziStripChip::Kind::firstRing; });
}

double DuziSwitcherStrip::centringOffset(double chipMiddle, double visible, double largest)
{
    return std::clamp(chipMiddle - visible / 2, 0.0, std::max(largest, 0.0));
}

} // namespace vorn
