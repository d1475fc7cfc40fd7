/*
 * Runs an editable table inside a dialog control. A handler bound to the control turns window
 * events into table operations, and keys or mouse actions that the table uses go back to the
 * dialog as a command of that control. AttachTo sets the dialog and the windows before it binds
 * the handler, because events are dropped without them. The table owns the handler, so its
 * destructor unbinds it from the control first.
 */
#include "gui/table/dialog_table.h"

#include <cstdlib>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/held_button.h"
#include "gui/framework/document_window_proc.h"
#include "platform/gui_calls.h"
#include "platform/key_codes.h"

// The control's window procedure: the layer's events of the surface
// turned into the table's operations.
class DialogTable::Surface : public platform::WindowHandler {
 public:
  explicit Surface(DialogTable& table) : table_(table) {}
  long Handle(platform::WindowId window, const platform::WindowEvent& event) override {
    return platform::Guarded([&] { return Handled(window, event); });
  }

 private:
  long Handled(platform::WindowId window, const platform::WindowEvent& event);
  void Mouse(platform::WindowSystem& system, platform::WindowId window, const platform::WindowEvent& event);
  void MouseAction(int action, int keys, int x, int y);

  DialogTable& table_;
  int lastX_ = 0, lastY_ = 0;  // the last mouse position, for the held button's repeat
};

long DialogTable::Surface::Handled(platform::WindowId window, const platform::WindowEvent& event) {
  using platform::EventKind;
  platform::WindowSystem* system = table_.ZoneWindow().system;
  if (!system || !table_.Attached()) return 0;
  switch (event.kind) {
    case EventKind::kSize:
      table_.LayOutInControl();
      return 0;
    case EventKind::kPaint: {
      if (event.rect.width <= 0 || event.rect.height <= 0 || !event.painter) return 0;
      const platform::Rect client = system->ClientRect(window);
      PainterPen frame;
      frame.colour = system->SystemColour(platform::ColourRole::kWindowText);
      // The frame takes the outermost pixels, which LayOutInControl keeps out of the table: a
      // control 200 wide and 100 high is framed from 0, 0 to 199, 99.
      event.painter->SetPen(frame);
      event.painter->StrokeRectangle(0, 0, client.width - 1, client.height - 1);
      // The table draws in zone coordinates, so the damaged rectangle is converted before the
      // painter is handed over. EndPaintDC runs even when the table is not ready, since the
      // painter belongs to this event.
      table_.SetUpdateRect(table_.ClientRectToZone(FromLayerRect(event.rect)));
      table_.UsePaintDC(event.painter);
      if (table_.IsReady()) table_.Redraw();
      table_.EndPaintDC();
      return 0;
    }
    case EventKind::kKeyDown:
    case EventKind::kChar: {
      const bool down = event.kind == EventKind::kKeyDown;
      table_.SetHeldKeys(event.keys);
      // Tested before the table sees the key, so Escape cancels the dialog instead of only ending
      // a cell edit.
      if (down && event.a == platform::kVkEscape) {
        table_.CancelOwner();
        return 0;
      }
      if (table_.OnKey(down ? EEventZone::kKeyDownMessage : EEventZone::kCharMessage, event.a, down ? 1 : 0)) {
        table_.NotifyDialog();
      } else if (down && event.a == platform::kVkReturn) {
        // An Enter the table leaves is the dialog's OK.
        table_.dialog_->Handle(table_.dialog_->Window(),
                               {platform::DialogEventKind::kCommand, table_.dialog_->OkId(), 0});
        // Leaves without a focus box redraw, as handling OK may end the dialog.
        return 0;
      }
      table_.RedrawFocusBox(0);
      return 0;
    }
    case EventKind::kMouse:
      Mouse(*system, window, event);
      return 0;
    case EventKind::kTimer:
      // Replays the last position as a move with the left button held, while this control has the
      // capture. It calls MouseAction directly because Mouse would drop a move of zero distance.
      if (event.a == kMouseRepeatTimer && system->CaptureWindow() == window)
        MouseAction(platform::kMouseMove, platform::kMkLButton, lastX_, lastY_);
      return 0;
    case EventKind::kHScroll:
    case EventKind::kVScroll:
    case EventKind::kWheel:
      if (event.kind == EventKind::kHScroll) table_.OnHScroll(event.a, event.b);
      else if (event.kind == EventKind::kVScroll) table_.OnVScroll(event.a, event.b);
      else table_.OnVScroll(event.a > 0 ? platform::kSbLineUp : platform::kSbLineDown, 0);
      table_.RedrawFocusBox(1);
      system->SetFocus(window);
      return 0;
    case EventKind::kUser:
      table_.OnUserMessage();
      return 0;
    default:
      return 0;
  }
}

void DialogTable::Surface::Mouse(platform::WindowSystem& system, platform::WindowId window,
                                 const platform::WindowEvent& event) {
  if (event.a != platform::kMouseDown && event.a != platform::kMouseUp && event.a != platform::kMouseMove &&
      event.a != platform::kMouseDoubleClick)
    return;
  // Sees every move before the slop test can drop it.
  if (!FollowHeldButton(system, window, event.a, kMouseRepeatTimer, kMouseRepeatMilliseconds)) return;
  // The distance is taken from the last position acted on, not from the last event, so slow
  // movement adds up: with a slop of 2, the third of three one-pixel moves passes.
  if (event.a == platform::kMouseMove && std::abs(event.x - lastX_) <= kMouseMoveSlop &&
      std::abs(event.y - lastY_) <= kMouseMoveSlop)
    return;
  MouseAction(event.a, event.keys, event.x, event.y);
}

void DialogTable::Surface::MouseAction(int action, int keys, int x, int y) {
  lastX_ = x;
  lastY_ = y;
  const ZonePoint p = table_.ClientPointToZone(x, y);
  if (table_.OnMouse(action, keys, p.x, p.y)) table_.NotifyDialog();
  table_.RedrawFocusBox(0);
}

DialogTable::DialogTable() : surface_(std::make_unique<Surface>(*this)) {}

DialogTable::~DialogTable() {
  // The control may still be there when the table goes, and surface_ is freed with the table. A
  // table that was never attached has nothing to unbind.
  if (dialog_ && ZoneWindow()) ZoneWindow().system->TemplateDialogs().BindSurface(ZoneWindow().id, nullptr);
}

void DialogTable::AttachTo(EDialog& dialog, int n) {
  platform::WindowSystem* system = dialog.Host().System();
  const platform::WindowId control = dialog.ControlWindow(n);
  // Leaving before dialog_ is set keeps Attached() false.
  if (!system || control == platform::kNoWindow) return;
  dialog_ = &dialog;
  control_ = n;
  const WindowRef ref{system, control};
  // One control serves as the table's windows, its display and the holder of both scroll bars.
  SetWindows(ref, ref);
  SetDisplayWindow(ref);
  HViewScroll::SetHorzBarWindow(ref);
  VViewScroll::SetVertBarWindow(ref);
  system->TemplateDialogs().BindSurface(control, surface_.get());
  MarkCreated();
  LayOutInControl();
  MarkSized();
  InvalidateAll();
}

int DialogTable::CancelOwner() {
  // A return of 0 tells the caller that no dialog took the Escape.
  if (!dialog_ || dialog_->Window() == platform::kNoWindow) return 0;
  dialog_->Handle(dialog_->Window(), {platform::DialogEventKind::kCommand, dialog_->CancelId(), 0});
  return 1;
}

void DialogTable::LayOutInControl() {
  const WindowRef& ref = ZoneWindow();
  if (!ref) return;
  const platform::Rect client = ref.system->ClientRect(ref.id);
  // The order is top, left, bottom, right: a client area 200 wide and 100 high gives 1, 1, 99,
  // 199.
  SetTableRect(1, 1, client.height - 1, client.width - 1);
}

void DialogTable::NotifyDialog() {
  if (dialog_ && dialog_->Window() != platform::kNoWindow)
    dialog_->Handle(dialog_->Window(),
                    {platform::DialogEventKind::kCommand, dialog_->ControlToId(control_), platform::kNotifyClicked});
}
