#pragma once
// Which hover variant the halo design shows, from the optional integer "vornHaloHover" of the defaults
// database. Read on every call (nothing is cached), so a changed value shows at the next redraw; never
// written. Absent, not an integer or no database: 0; negative: −1; above 4: 4.

namespace vorn {

class Defaults;

struct DuziHaloHoverConcept {
    static constexpr const char* key = "vornHaloHover";
    static int read(const Defaults* defaults);
};

} // namespace vorn
