/*
 * Keeps the document that accepts the running drag, with the last accepted point, in a single
 * process-wide state. TrackDragOver updates it as the pointer moves; BeginDrop, DropItem and
 * FinishDrop then work on that stored target, in that order, without looking at the pointer again.
 */
#include "gui/framework/drop_target.h"

#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/event_zone.h"
#include "gui/framework/window_host.h"

namespace {

// Cursor kinds of a drag.
constexpr int kCursorRefusing = 2;
constexpr int kCursorAccepting = 3;

struct DropState {
  EDocument* target = nullptr;
  ZonePoint point;
};

DropState& State() {
  static DropState state;
  return state;
}

// The target's feedback goes and it is forgotten.
void EraseTarget() {
  DropState& s = State();
  if (!s.target) return;
  const ZonePoint old = s.point;
  s.target->DropData(nullptr, &old);
  s.target = nullptr;
}

}  // namespace

EDocument* DocumentAtCursor(WindowHost& host, ZonePoint* point) {
  platform::WindowSystem* system = host.System();
  if (!system) return nullptr;
  int x = 0, y = 0;
  const platform::WindowId window = system->DocumentAtPointer(&x, &y);
  EDocument* document = host.Documents().FindByWindow(window);
  if (document) *point = {x, y};
  return document;
}

int TrackDragOver(WindowHost& host, int format, EDocument* source) {
  DropState& s = State();
  ZonePoint point;
  EDocument* under = DocumentAtCursor(host, &point);
  // The old target's feedback has to go before another document draws its own.
  if (s.target && s.target != under) EraseTarget();
  int result = 0;
  if (under && under->AcceptsNotice(format, source)) {
    if (under->AcceptsDropAt(point)) {
      const ZonePoint old = s.point;
      // The old point is passed only when this document was already the target, so that it can
      // replace its earlier feedback.
      under->DropData(&point, s.target == under ? &old : nullptr);
      SetCursorShape(host.System(), kCursorAccepting);
      s.point = point;
      s.target = under;
      return 1;
    }
    // The format fits but this spot does not: the answer is still 1, though the cursor refuses, so
    // the source keeps the move.
    EraseTarget();
    result = 1;
  }
  if (under) under->OnDragPointer(point);
  SetCursorShape(host.System(), kCursorRefusing);
  return result;
}

int BeginDrop(int format) {
  EDocument* target = State().target;
  return target ? target->BeginNotice(format) : 0;
}

int DropItem(int format, const void* item) {
  DropState& s = State();
  return s.target ? s.target->HandleNotice(format, s.point.x, s.point.y, item) : 0;
}

void FinishDrop(WindowHost& host) {
  // Kept in a local because EraseTarget clears the stored pointer before EndNotice is called.
  EDocument* target = State().target;
  if (!target) return;
  EraseTarget();
  target->EndNotice();
  host.RefreshAfterCommand();
}

EDocument* CurrentDropTarget() { return State().target; }
ZonePoint CurrentDropPoint() { return State().point; }

void ForgetDropTarget(EDocument* document) {
  if (State().target == document) State().target = nullptr;
}
