/*
 * Connects a dialog's list control to the list object that draws and handles its rows. Handle
 * sorts the window's events: keys and mouse actions go to the list first, with positions mapped to
 * zone coordinates, and what the list reports as taken becomes a command sent to the dialog. Mouse
 * events pass through FollowHeldButton, whose capture and timer let MouseAction repeat at the last
 * position while the button is held. Painting lends the list the event's painter, clipped to the
 * inside of the frame.
 */
#include "gui/framework/dialog_controls/dialog_list_control.h"

#include <algorithm>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/dialog_controls/held_button.h"
#include "platform/dialogs.h"

namespace {

using platform::EventKind;

}  // namespace

// A client area of 100 by 80 gives the list 1, 1 to 99, 79. The lower limit of 1 keeps the
// rectangle from turning inside out when the control has no size yet.
void DialogListControl::Layout(platform::WindowId window) {
  const platform::Rect c = list_.ZoneWindow().system->ClientRect(window);
  const ZoneRect r = list_.ClientRectToZone({1, 1, std::max(c.width - 1, 1), std::max(c.height - 1, 1)});
  list_.SetListRect(r.top, r.left, r.bottom, r.right);
}

// The id goes back through the dialog's IdToControl, so the command reaches OnControl under this
// control's number.
void DialogListControl::Notify() { Press(dialog_.ControlToId(control_)); }

// Calls the dialog's Handle directly, so the command has been dealt with when this returns.
void DialogListControl::Press(int id) {
  dialog_.Handle(dialog_.Window(), {platform::DialogEventKind::kCommand, id, platform::kNotifyClicked});
}

long DialogListControl::Handle(platform::WindowId window, const platform::WindowEvent& event) {
  platform::WindowSystem& system = *list_.ZoneWindow().system;
  switch (event.kind) {
    case EventKind::kSize:
      Layout(window);
      return 0;
    case EventKind::kPaint:
      Paint(window, event);
      return 0;
    case EventKind::kKeyDown: {
      // OnKey takes no modifier keys, so they are handed over beforehand.
      list_.SetHeldKeys(event.keys);
      // The list comes first: an Enter it takes sends this control's command and not OK.
      if (list_.OnKey(EEventZone::kKeyDownMessage, event.a, 1)) Notify();
      else if (event.a == platform::kVkReturn) Press(platform::kOkId);
      else if (event.a == platform::kVkEscape) Press(platform::kCancelId);
      list_.RedrawFocusBox(0);
      return 0;
    }
    case EventKind::kChar:
      // Tab is caught before the list can see it; with Shift held the flag is true.
      if (event.a == '\t') {
        system.TemplateDialogs().FocusNextControl(dialog_.Window(), (event.keys & platform::kMkShift) != 0);
        return 0;
      }
      list_.SetHeldKeys(event.keys);
      if (list_.OnKey(EEventZone::kCharMessage, event.a, 0)) Notify();
      list_.RedrawFocusBox(0);
      return 0;
    case EventKind::kMouse:
      return Mouse(window, event);
    case EventKind::kTimer:
      // A held button outside the list keeps scrolling it.
      if (event.a == kRepeatTimer && system.CaptureWindow() == window)
        MouseAction(platform::kMouseMove, platform::kMkLButton, lastX_, lastY_);
      return 0;
    case EventKind::kVScroll:
      list_.OnVScroll(event.a, event.b);
      list_.RedrawFocusBox(1);
      system.SetFocus(window);
      return 0;
    case EventKind::kWheel:
      // Only the sign counts: a turn of 120 and one of 240 both scroll up one line.
      list_.OnVScroll(event.a > 0 ? platform::kSbLineUp : platform::kSbLineDown, 0);
      list_.RedrawFocusBox(1);
      return 0;
    default:
      return 0;
  }
}

long DialogListControl::Mouse(platform::WindowId window, const platform::WindowEvent& event) {
  if (FollowHeldButton(*list_.ZoneWindow().system, window, event.a, kRepeatTimer, kRepeatMilliseconds))
    MouseAction(event.a, event.keys, event.x, event.y);
  return 0;
}

void DialogListControl::MouseAction(int action, int keys, int x, int y) {
  // Kept for the repeat timer, which replays a move at this spot while the mouse itself is still.
  lastX_ = x;
  lastY_ = y;
  const ZonePoint p = list_.MapPoint(x, y);
  const int handled = list_.OnMouse(action, keys, p.x, p.y);
  if (handled && (action == platform::kMouseDoubleClick || action == platform::kMouseUp)) Notify();
  list_.RedrawFocusBox(0);
}

void DialogListControl::Paint(platform::WindowId window, const platform::WindowEvent& event) {
  if (!event.painter || event.rect.width <= 0 || event.rect.height <= 0) return;
  platform::WindowSystem& system = *list_.ZoneWindow().system;
  Painter& p = *event.painter;
  const platform::Rect c = system.ClientRect(window);
  PainterPen frame;
  frame.colour = system.SystemColour(platform::ColourRole::kWindowText);
  p.SetPen(frame);
  p.StrokeRectangle(0, 0, c.width - 1, c.height - 1);
  // The rows paint inside the frame, within what the paint asks for.
  const int left = std::max(event.rect.x, 1), top = std::max(event.rect.y, 1);
  const int right = std::min(event.rect.x + event.rect.width, c.width - 1);
  const int bottom = std::min(event.rect.y + event.rect.height, c.height - 1);
  if (right <= left || bottom <= top) return;
  p.SetClipRectangle(left, top, right, bottom);
  list_.SetUpdateRect(list_.ClientRectToZone({left, top, right, bottom}));
  // The painter is lent for this one Paint call and taken back before the event ends.
  list_.UsePaintDC(&p);
  list_.Paint();
  list_.EndPaintDC();
  p.ClearClip();
}
