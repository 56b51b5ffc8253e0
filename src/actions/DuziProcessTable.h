#pragma once
// The system's process list, read from /proc: who is whose parent, which group each process is in
// and when it started. Used to find the descendants of a timed-out child that left its process group.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziProcessEntry {
    int pid = 0;
    int ppid = 0;
    int pgid = 0;
    std::uint64_t startTime = 0; // clock ticks since boot; with the pid it names one process for good
    friend bool operator==(const DuziProcessEntry&, const DuziProcessEntry&) = default;
};

namespace DuziProcessTable {

// Every process whose /proc/<pid>/stat could be read whole, in directory order.
std::vector<DuziProcessEntry> snapshot();

// One process's entry; none when it is gone or its record cannot be read.
std::optional<DuziProcessEntry> entry(int pid);

// The text of /proc/<pid>/stat parsed; none when it is malformed. The name in parentheses may hold
// any character, ")" included, so the fields are read after its last ")".
std::optional<DuziProcessEntry> parseStat(std::string_view text);

// Every descendant of `root` once, depth first in order of discovery.
std::vector<DuziProcessEntry> descendants(const std::vector<DuziProcessEntry>& table, int root);

} // namespace DuziProcessTable
} // namespace vorn
