#pragma once
// Geometry shared by the window parts: a window as the pair (window
// system, id), rectangles in the zone's order (top, left, bottom, right)
// and in the client's order (left, top, right, bottom), points, and
// regions as lists of rectangles. Only the client form is turned into the
// layer's (x, y, width, height) rectangle.
#include <vector>

#include "platform/window_system.h"

// A window of the layer. Empty (no system or no id) draws and scrolls
// nothing.
struct WindowRef {
  platform::WindowSystem* system = nullptr;
  platform::WindowId id = platform::kNoWindow;
  explicit operator bool() const { return system != nullptr && id != platform::kNoWindow; }
  bool operator==(const WindowRef&) const = default;
};

struct ZoneRect {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const ZoneRect&) const = default;
};

struct ClientRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ClientRect&) const = default;
};

struct ZonePoint {
  int x = 0, y = 0;
  bool operator==(const ZonePoint&) const = default;
};

// Rectangles in client pixels (layer form); empty rectangles are left out.
using Region = std::vector<platform::Rect>;

inline platform::Rect ToLayerRect(const ClientRect& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline ClientRect FromLayerRect(const platform::Rect& r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

inline bool IsEmptyRect(const platform::Rect& r) { return r.width <= 0 || r.height <= 0; }
