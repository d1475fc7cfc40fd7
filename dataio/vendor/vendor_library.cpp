/*
 * Holds the process-wide vendor settings and wraps dlopen and dlsym for the client libraries. Open
 * must succeed before Require can bind an entry point; failures of either kind end in error 1803
 * with the file name.
 */
#include "dataio/vendor/vendor_library.h"

#include <dlfcn.h>

#include "core/app/start_up_code.h"
#include "core/messages/errors.h"
#include "dataio/vendor/vendor_settings.h"

ZOLT_START_UP_CODE VendorSettings& CurrentVendorSettings() {
  static VendorSettings settings;
  return settings;
}

bool VendorLibrary::Open(const std::string& file, std::string& reason) {
  // Once a library is open, a further call succeeds without looking at the file name, even a
  // different one.
  if (handle_) return true;
  // Local binding: two vendors' libraries may export the same entry names.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    reason = why ? why : "cannot be loaded";
    return false;
  }
  handle_ = handle;
  file_ = file;
  return true;
}

void* VendorLibrary::Entry(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

void RequireVendorLibrary(VendorLibrary& library, const std::string& file) {
  std::string reason;
  if (!library.Open(file, reason)) RaiseError(1803, file, ": " + reason);
}

void VendorLibrary::RaiseMissingEntry(const char* name) const {
  RaiseError(1803, file_, std::string(": the library has no entry point ") + name);
}
