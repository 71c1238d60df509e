// Opens libcurl by its ABI name and reads its entry points; curl_global_init runs once, before any
// handle is made.
#include "platform/web/curl_library.h"

#include <dlfcn.h>

namespace wp::web {
namespace {

constexpr const char* libraryName = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    std::string error; // empty when the library is usable
};

// Reads one entry point into `slot`; the first one missing is named in `error`.
template <typename Function>
void bind(void* handle, const char* name, Function& slot, std::string& error) {
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    if (!slot && error.empty())
        error = std::string(libraryName) + " has no " + name;
}

Loaded load() {
    Loaded loaded;
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = "cannot load " + std::string(libraryName) + ": " + (why ? why : "unknown error");
        return loaded;
    }
    CurlLibrary& c = loaded.library;
    std::string& e = loaded.error;
    decltype(&curl_global_init) globalInit = nullptr;
    bind(handle, "curl_global_init", globalInit, e);
    bind(handle, "curl_easy_init", c.easyInit, e);
    bind(handle, "curl_easy_setopt", c.easySetopt, e);
    bind(handle, "curl_easy_getinfo", c.easyGetinfo, e);
    bind(handle, "curl_easy_cleanup", c.easyCleanup, e);
    bind(handle, "curl_easy_strerror", c.easyStrerror, e);
    bind(handle, "curl_multi_init", c.multiInit, e);
    bind(handle, "curl_multi_add_handle", c.multiAddHandle, e);
    bind(handle, "curl_multi_remove_handle", c.multiRemoveHandle, e);
    bind(handle, "curl_multi_perform", c.multiPerform, e);
    bind(handle, "curl_multi_poll", c.multiPoll, e);
    bind(handle, "curl_multi_info_read", c.multiInfoRead, e);
    bind(handle, "curl_multi_cleanup", c.multiCleanup, e);
    if (e.empty() && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        e = std::string(libraryName) + " failed to initialise";
    return loaded; // the handle stays open for the run: the library's threads may outlive a client
}

} // namespace

const CurlLibrary* curlLibrary(std::string& error) {
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.library : nullptr;
}

} // namespace wp::web
