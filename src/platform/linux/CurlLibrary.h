#pragma once
// libcurl's functions the HTTP client calls, loaded at the first transfer (see base/LoadedLibrary.h):
// a program that never fetches maps neither libcurl nor its TLS, ssh and LDAP libraries.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace vorn {

struct CurlCalls {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
};

// The table for that library file, initialised once; null when it cannot be loaded.
const CurlCalls* curlCalls(const std::string& fileName);

} // namespace vorn
