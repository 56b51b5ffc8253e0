#include "platform/linux/CurlHttpClient.h"

#include "platform/linux/CurlLibrary.h"

#include <atomic>
#include <thread>

namespace vorn {

namespace {

class CurlTransfer final : public HttpTransfer {
public:
    void cancel() override { canceled = true; }
    std::atomic<bool> canceled{false};
};

struct TransferContext {
    std::shared_ptr<CurlTransfer> transfer;
    HttpClient::Sink sink;
    std::function<void(std::uint64_t)> announced;
    std::uint64_t maxBytes = 0;
    std::uint64_t received = 0;
    bool tooLarge = false;
    bool sinkStopped = false;
    bool announcedOnce = false;
    CURL* handle = nullptr;
    const CurlCalls* curl = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* context = static_cast<TransferContext*>(user);
    const size_t length = size * count;
    if (!context->announcedOnce) {
        context->announcedOnce = true;
        curl_off_t expected = -1;
        if (context->curl->easyGetinfo(context->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK && expected > 0) {
            if (static_cast<std::uint64_t>(expected) > context->maxBytes) {
                context->tooLarge = true;
                return 0;
            }
            if (context->announced) context->announced(static_cast<std::uint64_t>(expected));
        }
    }
    if (context->received + length > context->maxBytes) {
        context->tooLarge = true;
        return 0;
    }
    context->received += length;
    if (context->sink && !context->sink(reinterpret_cast<const std::uint8_t*>(data), length)) {
        context->sinkStopped = true;
        return 0;
    }
    return length;
}

int progressCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<TransferContext*>(user)->transfer->canceled ? 1 : 0;
}

HttpResult::Failure failureOf(CURLcode code)
{
    using F = HttpResult::Failure;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return F::cannotResolve;
    case CURLE_COULDNT_CONNECT: return F::cannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return F::timedOut;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return F::connectionLost;
    case CURLE_PARTIAL_FILE: return F::incomplete;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return F::tls;
    case CURLE_UNSUPPORTED_PROTOCOL: return F::refusedAddress;
    case CURLE_INTERFACE_FAILED: return F::noNetwork;
    default: return F::other;
    }
}

} // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {}

CurlHttpClient::~CurlHttpClient()
{
    std::lock_guard lock(mutex_);
    for (auto& [thread, transfer] : workers_)
        if (auto running = transfer.lock()) running->cancel();
    for (auto& [thread, transfer] : workers_)
        if (thread.joinable()) thread.join();
}

bool CurlHttpClient::isAllowedAddress(const std::string& url, bool allowLoopbackHttp)
{
    if (url.starts_with("https://") && url.size() > 8) return true;
    return allowLoopbackHttp && url.starts_with("http://127.0.0.1:");
}

std::shared_ptr<HttpTransfer> CurlHttpClient::get(const HttpRequest& request, Sink sink,
                                                  std::function<void(std::uint64_t)> announced,
                                                  std::function<void(const HttpResult&)> done)
{
    auto transfer = std::make_shared<CurlTransfer>();
    std::thread worker([options = options_, request, sink = std::move(sink), announced = std::move(announced),
                 done = std::move(done), transfer]() mutable {
        HttpResult result;
        if (!isAllowedAddress(request.url, options.allowLoopbackHttp)) {
            result.failure = HttpResult::Failure::refusedAddress;
            result.message = "Only https addresses are fetched.";
            done(result);
            return;
        }
        // Loaded at the first transfer rather than at start: libcurl, its TLS library and their set-up
        // stay out of memory in a program that never fetches.
        const CurlCalls* curl = curlCalls(options.library);
        CURL* handle = curl ? curl->easyInit() : nullptr;
        if (!handle) {
            result.failure = HttpResult::Failure::other;
            result.message = "The transfer could not be set up.";
            done(result);
            return;
        }
        TransferContext context{transfer, std::move(sink), std::move(announced), request.maxBytes, 0, false, false, false, handle, curl};
        const bool loopback = request.url.starts_with("http://");
        char errorText[CURL_ERROR_SIZE] = {};
        curl->easySetopt(handle, CURLOPT_URL, request.url.c_str());
        curl->easySetopt(handle, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
        curl->easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl->easySetopt(handle, CURLOPT_FOLLOWLOCATION, loopback ? 0L : 1L);
        curl->easySetopt(handle, CURLOPT_MAXREDIRS, 5L);
        curl->easySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) curl->easySetopt(handle, CURLOPT_CAINFO, options.caFile.c_str());
        curl->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl->easySetopt(handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
        curl->easySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl->easySetopt(handle, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
        curl->easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
        curl->easySetopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
        curl->easySetopt(handle, CURLOPT_WRITEDATA, &context);
        curl->easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl->easySetopt(handle, CURLOPT_XFERINFOFUNCTION, progressCheck);
        curl->easySetopt(handle, CURLOPT_XFERINFODATA, &context);
        curl->easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
        curl->easySetopt(handle, CURLOPT_USERAGENT, "Vorn-Updater/1");
        const CURLcode code = curl->easyPerform(handle);
        curl->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
        char* type = nullptr;
        if (curl->easyGetinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) result.contentType = std::string(type);
        result.bytes = context.received;
        if (context.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.failure = HttpResult::Failure::tooLarge;
            result.message = "The server sent more than was announced.";
        } else if (transfer->canceled || context.sinkStopped || code == CURLE_ABORTED_BY_CALLBACK) {
            result.failure = HttpResult::Failure::canceled;
            result.message = "The transfer was canceled.";
        } else if (code != CURLE_OK) {
            result.failure = failureOf(code);
            result.message = *errorText ? errorText : curl->easyStrerror(code);
        } else if (result.status < 200 || result.status >= 300) {
            result.failure = HttpResult::Failure::badStatus;
            result.message = "The server answered with status " + std::to_string(result.status) + ".";
        }
        curl->easyCleanup(handle);
        done(result);
    });
    std::lock_guard lock(mutex_);
    // Finished workers are joined here, so the list stays short.
    std::erase_if(workers_, [](auto& entry) {
        if (!entry.second.expired() || !entry.first.joinable()) return false;
        entry.first.join();
        return true;
    });
    workers_.emplace_back(std::move(worker), transfer);
    return transfer;
}

} // namespace vorn
