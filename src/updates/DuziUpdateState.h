// The updater's published state and the update on offer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

struct DuziUpdateState {
    enum class Kind { unavailable, failed, idle, checking, upToDate, available, downloading, extracting, installing, ready };

    Kind kind = Kind::idle;
    std::string text;                  // unavailable: the reason; failed: the message
    std::optional<std::string> detail; // failed: the framework's own description

    static DuziUpdateState unavailable(std::string reason) { return {Kind::unavailable, std::move(reason), std::nullopt}; }
    static DuziUpdateState failed(std::string message, std::optional<std::string> detail)
    {
        return {Kind::failed, std::move(message), std::move(detail)};
    }
    static DuziUpdateState of(Kind kind) { return {kind, {}, std::nullopt}; }

    bool is(Kind k) const { return kind == k; }
    // The settled states from which a check may start.
    bool isSettled() const { return kind == Kind::failed || kind == Kind::idle || kind == Kind::upToDate; }

    bool operator==(const DuziUpdateState&) const = default;
};

struct DuziUpdateInfo {
    std::string version;              // display version
    std::string build;
    std::optional<std::string> notes; // absent when none or empty
    std::string notesFormat = "html";
    std::uint64_t sizeBytes = 0;
    std::optional<double> date;       // seconds since 1970

    bool operator==(const DuziUpdateInfo&) const = default;
};

} // namespace vorn
