#pragma once
// libcurl, loaded when the first page is fetched: linking it would make
// every run of the program load its thirty-odd libraries, web or not.
#include <curl/curl.h>

#include <string>

struct CurlLibrary {
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL* handle);
  CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easyPerform)(CURL* handle);
  CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...);
  const char* (*easyStrerror)(CURLcode code);
};

// The loaded and initialised library, or null when it cannot be loaded
// (the reason in CurlLoadFailure()). Loaded once per process.
const CurlLibrary* LoadCurl();
const std::string& CurlLoadFailure();
