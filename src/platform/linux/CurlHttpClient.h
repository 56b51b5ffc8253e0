#pragma once
// HttpClient over libcurl: one worker thread per transfer, TLS verified against the system's
// certificates (or a CA file given by a test), https only unless made for loopback tests.

#include "platform/HttpClient.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn {

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        bool allowLoopbackHttp = false; // http://127.0.0.1 only, for tests
        std::string caFile;             // extra trust anchor, for tests
        long connectTimeoutSeconds = 20;
        long stallSeconds = 30;         // a transfer slower than 1 byte/s for this long has timed out
        std::string library = "libcurl.so.4"; // loaded at the first transfer
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    // Cancels the transfers still running and waits for them.
    ~CurlHttpClient() override;

    std::shared_ptr<HttpTransfer> get(const HttpRequest& request, Sink sink, std::function<void(std::uint64_t)> announced,
                                      std::function<void(const HttpResult&)> done) override;

    // Whether the address may be fetched at all with these options.
    static bool isAllowedAddress(const std::string& url, bool allowLoopbackHttp);

private:
    Options options_;
    // Transfers still running are canceled and waited for when the client goes.
    std::mutex mutex_;
    std::vector<std::pair<std::thread, std::weak_ptr<HttpTransfer>>> workers_;
};

} // namespace vorn
