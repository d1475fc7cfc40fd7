/*
 * Decides whether a display can be used before anything of Qt is mapped, then loads the module and
 * asks it for its window system. The first step that fails ends the chain with null, and its text
 * becomes the caller's reason.
 */
#include "platform/qt_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/painter/raster_module_loader.h"

namespace platform {

namespace {

// Qt's X11 platform ends the process when it cannot reach the display, so
// the display is tried before Qt is started.
bool DisplayReachable(std::string& reason) {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  // Three characters are compared, so "xcb:name" also goes on to the X test.
  if (qpa && *qpa && std::strncmp(qpa, "xcb", 3) != 0) return true;  // offscreen, wayland, ...
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!qpa && wayland && *wayland) return true;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    reason = "no display: DISPLAY is not set";
    return false;
  }
  // Loaded at run time, so a missing libxcb becomes a reason instead of a failed program start.
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) {
    reason = "no display: libxcb cannot be loaded";
    return false;
  }
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool reachable = false;
  if (connect && hasError && disconnect) {
    // Null makes xcb read DISPLAY itself. A failed connect still returns an object, so the error
    // must be asked for, and that object needs disconnecting too.
    void* connection = connect(nullptr, nullptr);
    reachable = connection && hasError(connection) == 0;
    if (connection) disconnect(connection);
  }
  if (!reachable) reason = std::string("no display: cannot connect to ") + display;
  return reachable;
}

}  // namespace

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

WindowSystem* LoadQtWindowSystem(std::string& reason) {
  if (!DisplayReachable(reason)) return nullptr;
  RasterModule* module = LoadRasterModule(reason);
  if (!module) return nullptr;
  char buffer[256] = "";
  WindowSystem* system = module->NewWindowSystem(buffer, sizeof buffer);
  // The buffer starts empty, so reason is empty if the module writes nothing.
  if (!system) reason = buffer;
  return system;
}

}  // namespace platform
