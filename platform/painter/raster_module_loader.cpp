/*
 * Finds the module's file, opens it and calls its entry point, all within the first
 * LoadRasterModule call. The outcome, a module or a failure text, stays in one process-wide state
 * from which later calls answer. SetRasterHeadless only stores a flag for that first call to read,
 * so setting it afterwards changes nothing.
 */
#include "platform/painter/raster_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct LoaderState {
  std::mutex lock;
  RasterModule* module = nullptr;
  std::string failure;
  bool tried = false;
  bool headless = false;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return ".";
  // readlink writes no terminating zero, so the length comes from its result.
  std::string p(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

void SetRasterHeadless(bool headless) { State().headless = headless; }

RasterModule* LoadRasterModule(std::string& reason) {
  LoaderState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.tried) {
    // Set before the attempt, so a failed load is not repeated and later callers get the stored
    // reason.
    s.tried = true;
    const std::string folder = ProgramFolder();
    // Beside the program, one folder up (test programs), or installed.
    const std::string places[] = {folder + "/" + kRasterModuleFile, folder + "/../" + kRasterModuleFile,
                                  folder + "/../lib/zolt/" + kRasterModuleFile};
    void* handle = nullptr;
    for (const std::string& place : places) {
      if (access(place.c_str(), R_OK) != 0) continue;
      handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle) break;
      const char* e = dlerror();
      // A file that is there but does not open leaves its reason, and the next place is still
      // tried.
      s.failure = e ? e : place;
    }
    if (!handle) {
      if (s.failure.empty()) s.failure = std::string(kRasterModuleFile) + " is not installed";
    } else if (auto entry = reinterpret_cast<RasterModuleEntry>(dlsym(handle, kRasterModuleEntryName))) {
      const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
      s.module = entry(s.headless || noDisplay ? 1 : 0);
      if (!s.module) s.failure = "the window system could not be started";
    } else {
      s.failure = std::string(kRasterModuleFile) + " has no entry point";
    }
  }
  if (!s.module) reason = s.failure;
  return s.module;
}
