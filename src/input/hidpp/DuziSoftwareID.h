#pragma once
// Software ids of HID++ 2.0 requests and the process-wide order counter.
//
// Every request carries a 4-bit software id that the device echoes in its reply. Ids 0 and 1 are
// never ours: 0 marks unsolicited reports and the kernel's own HID++ driver speaks with id 1 on the
// same device, so its replies must never be taken for answers to our requests. We use 2 to 15.
// An id whose request timed out may still be answered late, so the pool keeps it in quarantine for
// a minute; ids go out least recently used first.
//
// `DuziOrder` hands out increasing numbers so that which of two events came first can be decided
// across links and devices by comparing numbers. Times are seconds handed in by the caller.

#include <cstdint>
#include <map>

namespace vorn {

namespace DuziSoftwareID {
inline constexpr std::uint8_t first = 2;
inline constexpr std::uint8_t last = 15;
inline constexpr std::uint8_t kernel = 1; // the kernel driver's id: never an answer to us

inline constexpr bool isOurs(std::uint8_t id) { return id >= first && id <= last; }
// The id after `id` in the cycle 2 → 3 → … → 15 → 2; anything outside 2…14 gives 2.
inline constexpr std::uint8_t next(std::uint8_t id) { return id >= first && id < last ? std::uint8_t(id + 1) : first; }
} // namespace DuziSoftwareID

struct DuziSoftwareIDPool {
    static constexpr double timeoutQuarantine = 60;

    std::map<std::uint8_t, double> suspectUntil;
    std::uint64_t sequence = 0;
    std::map<std::uint8_t, std::uint64_t> order;

    std::uint8_t next(double now);
    void timedOut(std::uint8_t id, double now);
    bool isSuspect(std::uint8_t id, double now) const;

    bool operator==(const DuziSoftwareIDPool&) const = default;
};

namespace DuziOrder {
// Thread-safe; the first call in a process returns 1, values only grow.
int next();
} // namespace DuziOrder

} // namespace vorn
