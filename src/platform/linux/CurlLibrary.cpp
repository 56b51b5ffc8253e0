#include "platform/linux/CurlLibrary.h"

#include "base/LoadedLibrary.h"

namespace vorn {

const CurlCalls* curlCalls(const std::string& fileName)
{
    return loadedCalls<CurlCalls>(fileName, [](const LoadedLibrary& library, CurlCalls& calls) {
        const bool found = library.find(calls.globalInit, "curl_global_init") && library.find(calls.easyInit, "curl_easy_init") &&
                           library.find(calls.easySetopt, "curl_easy_setopt") && library.find(calls.easyPerform, "curl_easy_perform") &&
                           library.find(calls.easyGetinfo, "curl_easy_getinfo") &&
                           library.find(calls.easyStrerror, "curl_easy_strerror") && library.find(calls.easyCleanup, "curl_easy_cleanup");
        // Once, before any handle; loadedCalls fills each table once, under its lock.
        return found && calls.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
}

} // namespace vorn
