#pragma once
// Which of an app's rings stands for a main ring that was triggered, and with which look it opens.
// W is the wanted ring (a ring of the main configuration), A the configuration the app ring opens with
// (its run configuration) and M the main configuration. App rings made as copies of the main rings
// keep their identities, so they are matched by identity; otherwise by position. Pure functions.

#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace vorn {

// Any slot of any layer is not a placeholder.
bool hasUsedSlot(const DuziGroup& ring);

// The index in A of the ring that matches W; none when A has no rings, or with shared identities
// when none of A's rings is W.
std::optional<std::size_t> matchedDuziIndex(const DuziGroup& wanted, const DuziConfiguration& app,
                                            const DuziConfiguration& main);

// The index of A's ring to open: the match, except that no match or an empty match whose wanted ring is
// empty too opens A's first ring when that one has slots.
std::size_t duziIndexToOpen(const DuziGroup& wanted, const DuziConfiguration& app, const DuziConfiguration& main);

// A's ring to open, wearing W's look when that keeps the configuration valid, with the configuration
// to open it with. A must have at least one ring.
std::pair<DuziGroup, DuziConfiguration> effectiveDuzi(const DuziGroup& wanted, const DuziConfiguration& app,
                                                      const DuziConfiguration& main);

// Every ring gets an explicit look (the configuration's when it has none of its own) and keeps only
// the layers its design can show.
void inheritAppearanceOverrides(DuziConfiguration& configuration);

} // namespace vorn
