#pragma once
// Shared libraries opened on first use instead of linked, so that a run
// which never needs one does not map it: each function is bound by name.
#include <string>

class RuntimeLibrary {
 public:
  // Opens `file` with lazy binding and its symbols kept local. When it
  // cannot be opened, the reason is `openFailure` followed by the loader's
  // words; a function it lacks is reported as "`label` lacks NAME".
  RuntimeLibrary(const char* file, const char* label, const char* openFailure);

  // Sets `function` to the library's function `name`; false when the
  // library is not open or lacks it.
  template <class F>
  bool Bind(const char* name, F& function) {
    function = reinterpret_cast<F>(Symbol(name));
    return function != nullptr;
  }

  // The first reason a binding failed; empty while none has.
  std::string failure;

 private:
  void* Symbol(const char* name);

  void* so_ = nullptr;
  const char* label_;
};

// A library's table of functions as loaded once for the process: whether
// every one was bound, and why not.
template <class Functions>
struct LoadedLibrary {
  Functions functions{};
  bool ok = false;
  std::string failure;
};

// The table that `Load` binds, loaded on the first call and kept for the
// process (library code is never unloaded: its functions may be called
// until the end).
template <class Functions, LoadedLibrary<Functions> (*Load)()>
const LoadedLibrary<Functions>& LoadOnce() {
  static const LoadedLibrary<Functions> loaded = Load();
  return loaded;
}
