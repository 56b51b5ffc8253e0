#pragma once
// Joins the kit's marked widgets to a tour registry: while the feed runs, every marked widget whose
// name the tour knows reports its frame (in window content units) to the registry, and a widget that
// hides or goes removes its report. Marks with names the tour does not know are ignored.

#include "tour/TourRegistry.h"

namespace vorn {

// Starts the feed; every marked widget reports at once.
void startTourRegistryFeed(TourRegistry& registry);
// Stops it and forgets every report.
void stopTourRegistryFeed(TourRegistry& registry);

} // namespace vorn
