/*
 * Turns window events into calls on the document found for the window. After mouse, key and scroll
 * handlers the document is looked up again before its focus box is redrawn, since a handler may
 * have closed it. A press takes the capture and starts a repeat timer; until the release, moves
 * and timer ticks go through the same mouse path and share the last position. The window that last
 * set the cursor is remembered to decide whether an activating click is eaten.
 */
#include "gui/framework/document_window_proc.h"

#include <cstdlib>

#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "platform/gui_calls.h"

namespace {

using platform::EventKind;

// GUI thread only: the last mouse position a document saw, and the window
// the mouse last set the cursor in.
int lastMouseX = 0, lastMouseY = 0;
platform::WindowId cursorWindow = platform::kNoWindow;

// After a handler the document is found again by its window: one that
// closed its own window (Escape in an editor) is gone, and nothing more is
// done for it.
void RedrawFocusBoxIfOpen(EDocumentManager& documents, platform::WindowId window, int force) {
  if (EDocument* document = documents.FindByWindow(window)) document->RedrawFocusBox(force);
}

// Remembers the position in client pixels, before the zone conversion, because the move filter
// compares against it and the repeat timer feeds it back in here.
void MouseAction(EDocumentManager& documents, EDocument* document, platform::WindowId window, int action, int keys,
                 int x, int y) {
  lastMouseX = x;
  lastMouseY = y;
  const ZonePoint p = document->ClientPointToZone(x, y);
  document->OnMouse(action, keys, p.x, p.y);
  RedrawFocusBoxIfOpen(documents, window, 0);
}

long Mouse(EDocumentManager& documents, EDocument* document, platform::WindowSystem* system,
           platform::WindowId window, const platform::WindowEvent& event) {
  // Moves and releases count only while this window holds the capture, so a release whose press
  // went elsewhere is ignored.
  const bool captured = system->CaptureWindow() == window;
  switch (event.a) {
    case platform::kMouseDown:
      if (!captured) {
        system->SetCapture(window);
        system->SetFocus(window);
        system->SetTimer(window, kMouseRepeatTimer, kMouseRepeatMilliseconds);
      }
      MouseAction(documents, document, window, platform::kMouseDown, event.keys, event.x, event.y);
      return 0;
    case platform::kMouseDoubleClick:
      MouseAction(documents, document, window, platform::kMouseDoubleClick, event.keys, event.x, event.y);
      return 0;
    case platform::kMouseUp:
      if (!captured) return 0;
      // The timer and capture end before the document sees the release, as its handler may close
      // the window.
      system->KillTimer(window, kMouseRepeatTimer);
      system->ReleaseCapture();
      MouseAction(documents, document, window, platform::kMouseUp, event.keys, event.x, event.y);
      return 0;
    case platform::kMouseMove:
      if (!captured) return 0;
      // Both axes must be within the slop for a move to be dropped. The reference stays at the
      // last handled position, so slow drift adds up: after 100, x = 102 is dropped and 103 goes
      // through.
      if (std::abs(event.x - lastMouseX) <= kMouseMoveSlop && std::abs(event.y - lastMouseY) <= kMouseMoveSlop)
        return 0;
      MouseAction(documents, document, window, platform::kMouseMove, event.keys, event.x, event.y);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

long DocumentFrameHandler::Handle(platform::WindowId window, const platform::WindowEvent& event) {
  return platform::Guarded([&] { return DocumentWindowProc(documents_, window, event); });
}

long DocumentWindowProc(EDocumentManager& documents, platform::WindowId window, const platform::WindowEvent& event) {
  EDocument* document = documents.FindByWindow(window);
  if (!document) return 0;
  // Fetched while the document surely exists: the close case uses the host after the document may
  // be gone.
  WindowHost& host = document->Host();
  platform::WindowSystem* system = document->FrameRef().system;
  switch (event.kind) {
    case EventKind::kSize:
      if (!system->IsMinimized(window)) document->Relayout();
      return 0;
    case EventKind::kFocus:
      document->OnFocusChange(event.a ? 1 : 0);
      return 0;
    case EventKind::kPaint: {
      if (event.rect.width <= 0 || event.rect.height <= 0) return 0;
      document->SetUpdateRect(document->ClientRectToZone(FromLayerRect(event.rect)));
      document->UsePaintDC(event.painter);
      document->PaintIfReady();
      document->EndPaintDC();
      return 0;
    }
    case EventKind::kClose:
      if (!document->IsBusy()) {
        document->Close();  // the document may be gone from here on
        host.RefreshAfterCommand();
      }
      return 0;
    case EventKind::kSetCursor:
      cursorWindow = window;
      document->UpdateCursor();
      return 0;
    case EventKind::kMouseActivate:
      // The window that last set the cursor, with no activation change since, gets the default
      // answer. For others, a click in the client area or on a scroll bar activates the window and
      // is eaten.
      if (window == cursorWindow) return 0;
      if (event.a == platform::kHitClient || event.a == platform::kHitHScroll || event.a == platform::kHitVScroll)
        return platform::kMouseActivateAndEat;
      return 0;
    case EventKind::kCommand:
      document->OnCommand(event.a, event.b);
      return 0;
    case EventKind::kContextMenu: {
      const ZonePoint p = document->ClientPointToZone(event.x, event.y);
      document->ShowContextMenu(p.x, p.y);
      host.RefreshAfterCommand();
      return 0;
    }
    case EventKind::kKeyDown:
      document->SetHeldKeys(event.keys);
      document->OnKey(EEventZone::kKeyDownMessage, event.a, 1);
      RedrawFocusBoxIfOpen(documents, window, 0);
      return 0;
    case EventKind::kChar:
      document->SetHeldKeys(event.keys);
      document->OnKey(EEventZone::kCharMessage, event.a, 0);
      RedrawFocusBoxIfOpen(documents, window, 0);
      return 0;
    case EventKind::kMouse:
      return Mouse(documents, document, system, window, event);
    case EventKind::kTimer:
      // Replays the last position as a move with the left button down, bypassing the slop filter,
      // so a pointer held still keeps acting every 100 ms. A tick that comes after the capture is
      // lost does nothing.
      if (event.a == kMouseRepeatTimer && system->CaptureWindow() == window)
        MouseAction(documents, document, window, platform::kMouseMove, platform::kMkLButton, lastMouseX, lastMouseY);
      return 0;
    case EventKind::kHScroll:
      document->OnHScroll(event.a, event.b);
      RedrawFocusBoxIfOpen(documents, window, 1);
      return 0;
    case EventKind::kVScroll:
      document->OnVScroll(event.a, event.b);
      RedrawFocusBoxIfOpen(documents, window, 1);
      return 0;
    case EventKind::kWheel:
      // Only the sign of the turn counts: one line for each event, whatever its size.
      document->OnVScroll(event.a > 0 ? platform::kSbLineUp : platform::kSbLineDown, 0);
      RedrawFocusBoxIfOpen(documents, window, 1);
      return 0;
    case EventKind::kActivate:
      if (event.a) document->OnMDIActivate();
      else document->OnMDIDeactivate();
      cursorWindow = platform::kNoWindow;
      return 0;
    case EventKind::kUser:
      document->OnUserMessage();
      return 0;
    case EventKind::kCreate:
    case EventKind::kDestroy:
    case EventKind::kInitMenu:
    case EventKind::kDropFiles:
      return 0;
  }
  return 0;
}
