/*
 * Keeps the current cursor kind and passes its shape to the window system.
 */
#include <array>

#include "gui/framework/event_zone.h"

namespace {
// The application's cursor word; the GUI thread alone sets it.
int cursorKind = 0;
}  // namespace

void SetCursorShape(platform::WindowSystem* system, int kind) {
  // The position is the kind: 0 arrow, 1 wait, 2 no drop, 3 drop files; others become 0. Without a
  // system the kind is still recorded.
  static constexpr std::array shapes{platform::CursorShape::kArrow, platform::CursorShape::kWait,
                                     platform::CursorShape::kNoDrop, platform::CursorShape::kDropFiles};
  if (kind < 0 || kind >= static_cast<int>(shapes.size())) kind = 0;
  cursorKind = kind;
  if (system) system->SetCursorShape(shapes[kind]);
}

int CursorShapeKind() { return cursorKind; }
