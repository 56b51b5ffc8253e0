#pragma once
// The time base that turns the solaris orbits. `logical` is the orbit time that hit testing uses;
// `display` follows it smoothly (time constant 0.1 s) and is what drawing uses, so a pause under the
// pointer stops the seats at once for hit testing while the picture eases to a stop.
//
// Two clocks live for the whole process, one for the ring panel and one for the settings preview;
// each also keeps the last fan of moons it computed, because one frame asks for the same moons many
// times. Main thread only.

#include "duzi/panel/SolarisMoons.h"

#include <optional>
#include <span>
#include <vector>

namespace vorn {

class SolarisClock {
public:
    struct MoonKey {
        int layer = 0;
        int slot = 0;
        int slots = 0;
        int count = 0;
        std::vector<int> counts;
        double scale = 0;
        double time = 0;
        friend bool operator==(const MoonKey&, const MoonKey&) = default;
    };

    SolarisClock() = default;
    // One clock per kind of ring: geometries point at it, so it is never copied.
    SolarisClock(const SolarisClock&) = delete;
    SolarisClock& operator=(const SolarisClock&) = delete;

    static SolarisClock& live();
    static SolarisClock& preview();

    // Media time in seconds (monotonic). A gap above 0.1 s counts as none: after a stall the orbits
    // do not jump.
    void advance(double now);
    void reset();
    bool isSettled() const;

    bool paused = false;
    // The desktop's "reduce animation" preference; the platform layer keeps it current.
    bool reducesMotion = false;

    double logical() const { return logical_; }
    double display() const { return display_; }
    double last() const { return last_; }

    // The moon cache, filled by DuziGeometry::solarisMoons. The lookup compares in place so that a
    // hit test that finds its moons cached allocates nothing.
    const SolarisMoons* cachedMoons(int layer, int slot, int slots, int count, std::span<const int> counts,
                                    double scale, double time) const;
    void storeMoons(MoonKey key, SolarisMoons moons);

private:
    bool runs() const { return !paused && !reducesMotion; }

    std::optional<MoonKey> moonKey_;
    std::optional<SolarisMoons> cachedMoons_;
    double logical_ = 0;
    double display_ = 0;
    double last_ = 0;
};

} // namespace vorn
