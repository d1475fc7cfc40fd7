#pragma once
// What the window-system module (libzolt_qt.so) offers, loaded at run
// time by LoadRasterModule. Only plain types and the painter interface
// cross the boundary: the module and the program may each carry their
// own C++ runtime.
#include <cstdio>

#include "platform/painter/painter.h"
#include "platform/window_system.h"

// An image of transparent pixels to paint on.
class RasterImage {
 public:
  virtual ~RasterImage() = default;
  virtual Painter& GetPainter() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The pixel as 0xAARRGGBB, not premultiplied.
  virtual std::uint32_t Pixel(int x, int y) const = 0;
  // Writes the image as an 8-bit RGBA PNG; false when encoding or a write failed.
  virtual bool WritePng(std::FILE* file) = 0;
};

class RasterModule {
 public:
  // Later halves of the module (windows, dialogs) add operations at the end.
  virtual ~RasterModule() = default;
  virtual RasterImage* NewRasterImage(int width, int height) = 0;
  // Text metrics of the raster fonts, for devices that draw no raster.
  virtual TextMeasurer& Measurer() = 0;
  // The window system on the module's Qt application; null, with the
  // reason in the buffer, when it cannot show windows.
  virtual platform::WindowSystem* NewWindowSystem(char* reason, int reasonSize) = 0;
};

// The module's one entry point. Headless: no display is used and the
// window system's diagnostics are dropped.
using RasterModuleEntry = RasterModule* (*)(int headless);
inline constexpr const char* kRasterModuleEntryName = "zolt_raster_module";
inline constexpr const char* kRasterModuleFile = "libzolt_qt.so";
