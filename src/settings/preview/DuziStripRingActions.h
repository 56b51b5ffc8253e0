#pragma once
// What the preview strip's ring chips do to the selection, the app-ring editing and the rings.
// Choosing a chip while an app ring is edited only chooses which of its rings the preview shows;
// adding, changing the symbol and removing work on the user's own rings, so they end the app-ring
// editing first (a removal must never reach the app ring's copy of a ring).

#include "base/Uuid.h"

#include <functional>

namespace vorn {

class DuziRingOperations;
class DuziSettingsView;

class DuziStripRingActions {
public:
    // `chooseSymbol` opens the symbol choice for one of the user's own rings; none offers nothing.
    DuziStripRingActions(DuziSettingsView& view, DuziRingOperations& operations,
                         std::function<void(const Uuid&)> chooseSymbol);

    void select(const Uuid& duziID);
    void add();
    void changeIcon(const Uuid& duziID);
    // Selects the ring and asks before removing it; a ring that is gone asks nothing.
    void remove(const Uuid& duziID);

private:
    DuziSettingsView& view_;
    DuziRingOperations& operations_;
    std::function<void(const Uuid&)> chooseSymbol_;
};

} // namespace vorn
