#include "dataio/sources/curl_library.h"

#include "dataio/runtime_library.h"

namespace {

LoadedLibrary<CurlLibrary> BindCurl() {
  LoadedLibrary<CurlLibrary> loaded;
  // Lazy binding: the libraries libcurl brings along are large, and few of
  // their functions are ever called.
  RuntimeLibrary so("libcurl.so.4", "libcurl", "libcurl could not be loaded: ");
  CurlLibrary& l = loaded.functions;
  CURLcode (*globalInit)(long flags) = nullptr;
  loaded.ok = so.Bind("curl_global_init", globalInit) & so.Bind("curl_easy_init", l.easyInit) &
              so.Bind("curl_easy_cleanup", l.easyCleanup) & so.Bind("curl_easy_setopt", l.easySetopt) &
              so.Bind("curl_easy_perform", l.easyPerform) & so.Bind("curl_easy_getinfo", l.easyGetinfo) &
              so.Bind("curl_easy_strerror", l.easyStrerror);
  loaded.failure = so.failure;
  // Once for the process, on the one thread that loads the library (the
  // call is not safe beside others); never undone, as pages may follow.
  if (loaded.ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    loaded.failure = "libcurl could not be initialised";
  }
  return loaded;
}

const LoadedLibrary<CurlLibrary>& TheLibrary() { return LoadOnce<CurlLibrary, BindCurl>(); }

}  // namespace

const CurlLibrary* LoadCurl() { return TheLibrary().ok ? &TheLibrary().functions : nullptr; }
const std::string& CurlLoadFailure() { return TheLibrary().failure; }
