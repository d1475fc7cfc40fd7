#include "dataio/sources/curl_library.h"

#include <dlfcn.h>

namespace {

struct Loaded {
  CurlLibrary library{};
  bool ok = false;
  std::string failure;
};

template <class F>
bool Bind(void* so, const char* name, F& function, std::string& failure) {
  function = reinterpret_cast<F>(dlsym(so, name));
  if (!function && failure.empty()) failure = std::string("libcurl lacks ") + name;
  return function != nullptr;
}

Loaded LoadOnce() {
  Loaded loaded;
  // Lazy binding: the libraries libcurl brings along are large, and few of
  // their functions are ever called.
  void* so = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  if (!so) {
    const char* why = dlerror();
    loaded.failure = std::string("libcurl could not be loaded: ") + (why ? why : "");
    return loaded;
  }
  CurlLibrary& l = loaded.library;
  std::string& f = loaded.failure;
  CURLcode (*globalInit)(long flags) = nullptr;
  loaded.ok = Bind(so, "curl_global_init", globalInit, f) & Bind(so, "curl_easy_init", l.easyInit, f) &
              Bind(so, "curl_easy_cleanup", l.easyCleanup, f) &
              Bind(so, "curl_easy_setopt", l.easySetopt, f) & Bind(so, "curl_easy_perform", l.easyPerform, f) &
              Bind(so, "curl_easy_getinfo", l.easyGetinfo, f) & Bind(so, "curl_easy_strerror", l.easyStrerror, f);
  // Once for the process, on the one thread that loads the library (the
  // call is not safe beside others); never undone, as pages may follow.
  if (loaded.ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    f = "libcurl could not be initialised";
  }
  return loaded;
}

const Loaded& TheLibrary() {
  static const Loaded loaded = LoadOnce();
  return loaded;
}

}  // namespace

const CurlLibrary* LoadCurl() { return TheLibrary().ok ? &TheLibrary().library : nullptr; }
const std::string& CurlLoadFailure() { return TheLibrary().failure; }
