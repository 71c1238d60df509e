// libcurl, loaded when the first transfer starts: a run that fetches nothing never maps it, nor
// the TLS, Kerberos, LDAP and SSH libraries it brings with it. Internal to platform/web.
#pragma once

#include <curl/curl.h>

#include <string>

namespace wp::web {

// The library's entry points the web client uses.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
};

// Loads and initialises libcurl on the first call (thread-safe) and keeps it for the run. Null
// when it cannot be loaded or initialised; `error` then says why (every call gives the same answer).
[[nodiscard]] const CurlLibrary* curlLibrary(std::string& error);

} // namespace wp::web
