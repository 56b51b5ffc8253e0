#pragma once
// Fetching a document or a file over HTTPS. Plain http is refused, except to 127.0.0.1 when the client
// was made for loopback tests. Every transfer is capped; its callbacks run on the transfer's own
// thread, and `done` comes exactly once, last.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct HttpRequest {
    std::string url;
    std::uint64_t maxBytes = 0; // a body longer than this is refused
};

struct HttpResult {
    enum class Failure {
        none,
        refusedAddress, // not https (or not loopback http)
        noNetwork,
        cannotResolve,
        cannotConnect,
        timedOut,
        connectionLost, // send or receive failed
        incomplete,     // the body ended before the length the server announced
        tls,
        badStatus,      // the server answered with an error status
        tooLarge,
        canceled,
        other,
    };
    Failure failure = Failure::none;
    long status = 0;
    std::uint64_t bytes = 0;
    std::optional<std::string> contentType;
    std::string message; // the transport's own words when it failed

    bool ok() const { return failure == Failure::none; }
};

class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // Stops the transfer soon; `done` then reports `canceled`.
    virtual void cancel() = 0;
};

class HttpClient {
public:
    // Receives the body in pieces; false stops the transfer (reported as `canceled`).
    using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpTransfer> get(const HttpRequest& request, Sink sink,
                                              std::function<void(std::uint64_t length)> announced,
                                              std::function<void(const HttpResult&)> done) = 0;
};

} // namespace vorn
