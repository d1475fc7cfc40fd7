/*
 * Opens a library in the constructor and looks up names through that one handle, keeping the first
 * failure as text.
 */
#include "dataio/runtime_library.h"

#include <dlfcn.h>

RuntimeLibrary::RuntimeLibrary(const char* file, const char* label, const char* openFailure) : label_(label) {
  so_ = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!so_) {
    // dlerror may return null, so the file name can stand in.
    const char* why = dlerror();
    failure = std::string(openFailure) + (why ? why : std::string(file) + " not found");
  }
}

void* RuntimeLibrary::Symbol(const char* name) {
  if (!so_) return nullptr;
  void* symbol = dlsym(so_, name);
  if (!symbol && failure.empty()) failure = std::string(label_) + " lacks " + name;
  return symbol;
}
