// An error as the updater sees it: a domain, a code, a sentence describing it, and the error it wraps.
// Network trouble carries the network domain and one of its codes even when the framework wraps it in
// an error of its own, so the wording can still recognise it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziUpdateError {
    static constexpr const char* frameworkDomain = "VornUpdateError";
    static constexpr const char* networkDomain = "VornNetworkError";

    // The framework's own codes.
    enum Code : std::int64_t {
        badFeed = 1000,         // the feed could not be read
        notForward = 1001,      // no update, or an update that is not a plain forward release
        feedTooLarge = 1002,
        downloadFailed = 2000,
        downloadShort = 2001,
        unpackFailed = 3000,
        badSignature = 3001,
        noSignature = 3002,
        installFailed = 4000,
        olderVersion = 4006,
        canceled = 4007,
        wrongIdentity = 4009,
    };
    // Network codes, the same numbers as the system URL errors they stand for.
    enum Network : std::int64_t {
        notConnected = -1009,
        connectionLost = -1005,
        timedOut = -1001,
        cannotFindHost = -1003,
        cannotConnect = -1004,
        dataNotAllowed = -1020,
        dnsFailed = -1006,
        roamingOff = -1018,
        badServerResponse = -1011,
    };

    std::string domain;
    std::int64_t code = 0;
    std::string description;
    std::shared_ptr<const DuziUpdateError> underlying;

    static DuziUpdateError framework(std::int64_t code, std::string description);
    static DuziUpdateError network(std::int64_t code, std::string description);
    // This error wrapping `inner`.
    DuziUpdateError wrapping(DuziUpdateError inner) const;

    bool operator==(const DuziUpdateError& other) const;
};

// The errors this one wraps, outermost first, at most `limit` of them.
std::vector<DuziUpdateError> underlyingErrors(const DuziUpdateError& error, std::size_t limit = 5);

} // namespace vorn
