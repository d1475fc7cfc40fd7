#include "platform/qt_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {
void* moduleHandle = nullptr;
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

bool QtModuleLoaded() { return moduleHandle != nullptr; }

WindowSystem* LoadQtWindowSystem(std::string& reason) {
  if (!moduleHandle) {
    const std::string folder = ProgramFolder();
    std::string firstError;
    for (const std::string& path : {folder + "/" + kQtModuleName, folder + "/../lib/zolt/" + kQtModuleName}) {
      moduleHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (moduleHandle) break;
      if (firstError.empty()) firstError = dlerror();
    }
    if (!moduleHandle) {
      reason = "cannot load the window module: " + firstError;
      return nullptr;
    }
  }
  auto factory = reinterpret_cast<ZoltQtFactory>(dlsym(moduleHandle, kQtFactorySymbol));
  if (!factory) {
    reason = "the window module has no entry point";
    return nullptr;
  }
  char buffer[512] = "";
  void* made = factory("window system", buffer, sizeof buffer);
  if (!made) reason = buffer;
  return static_cast<WindowSystem*>(made);
}

}  // namespace platform
