#pragma once
// An HTTP client without a network: every request fails at once as "no network".

#include "platform/HttpClient.h"

namespace vorn {

class OfflineHttpClient final : public HttpClient {
public:
    std::shared_ptr<HttpTransfer> get(const HttpRequest&, Sink, std::function<void(std::uint64_t)>,
                                      std::function<void(const HttpResult&)> done) override
    {
        HttpResult result;
        result.failure = HttpResult::Failure::noNetwork;
        result.message = "There is no network here.";
        done(result);
        return nullptr;
    }
};

} // namespace vorn
