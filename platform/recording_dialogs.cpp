/*
 * Runs dialogs in memory: templates become records with pixel rectangles, and calls that change
 * them are logged into the window system's call list. A modal run takes the next script and lets
 * it play the user through methods such as Press, Type and Choose, which change a control and then
 * send the event to the dialog's handler. Setters such as SetText change the record without
 * sending a command. Dialogs, their surfaces and the window system share one id counter and one
 * window table, so a dialog's entry here and its window there have the same id and must be kept in
 * step.
 */
#include "platform/recording_dialogs.h"

#include <stdexcept>

#include "platform/dialog_units.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"

namespace platform {

// The dialog's window takes the window system's events (timers, the close
// box, its end) and hands them to the dialog's handler.
class RecordingDialogs::Adapter : public WindowHandler {
 public:
  Adapter(RecordingDialogs& dialogs) : dialogs_(dialogs) {}
  long Handle(WindowId window, const WindowEvent& event) override {
    switch (event.kind) {
      // The timer's id travels in the third field, where a command carries its notification; the
      // control id is 0.
      case EventKind::kTimer: return dialogs_.Send(window, {DialogEventKind::kTimer, 0, event.a});
      case EventKind::kClose: return dialogs_.Send(window, {DialogEventKind::kClose});
      case EventKind::kCommand: return dialogs_.Send(window, {DialogEventKind::kCommand, event.a, event.b});
      case EventKind::kDestroy: return dialogs_.Send(window, {DialogEventKind::kDestroy});
      default: return 0;
    }
  }

 private:
  RecordingDialogs& dialogs_;
};

namespace {

// These kinds get a window of their own when the dialog is made; another control gets one only
// through PaintControlItself.
bool IsSurface(ControlKind kind) {
  return kind == ControlKind::kDialogList || kind == ControlKind::kDialogTable || kind == ControlKind::kFolderTabs;
}

}  // namespace

RecordingDialogs::RecordingDialogs(RecordingWindowSystem& system) : system_(system) {}

// The adapters are owned here and freed only now, even those of dialogs long forgotten.
RecordingDialogs::~RecordingDialogs() {
  for (auto& [id, adapter] : adapters_) delete adapter;
}

// An id of 0 and an empty argument are left out: moving dialog 5 to 10,20 logs "MoveDialog 5
// 10,20", and setting control 7 of it to "abc" logs "SetText 5 7 abc".
void RecordingDialogs::Log(const std::string& what, WindowId dialog, int id, const std::string& argument) {
  std::string line = what + " " + std::to_string(dialog);
  if (id) line += " " + std::to_string(id);
  if (!argument.empty()) line += " " + argument;
  system_.calls_.push_back(line);
}

// Builds the window, the dialog record and the controls, in that order, and sends kInit last, so
// that the handler finds every control in place. The handler may already end a modal dialog there.
WindowId RecordingDialogs::Make(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler, bool modal) {
  const WindowId id = system_.nextId_++;
  auto* adapter = new Adapter(*this);
  adapters_[id] = adapter;
  RecordingWindowSystem::Window& window = system_.windows_[id];
  window.title = dialog.title;
  window.handler = adapter;
  window.shown = true;

  Dialog& d = dialogs_[id];
  d.title = dialog.title;
  d.owner = owner;
  d.modal = modal;
  d.handler = handler;
  // The order matters: the font gives the base units, and these turn the template's rectangles
  // into pixels.
  d.font = DialogFont(dialog, system_.PixelsPerInch());
  d.base = MeasureBaseUnits(system_.Measurer(), d.font);
  const Rect pixels = DialogUnitsToPixels(dialog.rect, d.base);
  // The template's size is the client area. The frame adds a border on both sides and the caption
  // on top of that.
  d.client = {0, 0, pixels.width, pixels.height};
  window.client = d.client;
  const int outerWidth = pixels.width + 2 * RecordingWindowSystem::kBorder;
  const int outerHeight = pixels.height + 2 * RecordingWindowSystem::kBorder + RecordingWindowSystem::kCaption;
  const Rect screen = system_.AvailableScreen();
  // Centring uses the outer size: on a screen at x 0 and 1000 wide, a frame of 400 starts at 300.
  // Otherwise the template's position counts from the corner of the available screen.
  d.frame = dialog.centred ? Rect{screen.x + (screen.width - outerWidth) / 2,
                                  screen.y + (screen.height - outerHeight) / 2, outerWidth, outerHeight}
                           : Rect{screen.x + pixels.x, screen.y + pixels.y, outerWidth, outerHeight};
  for (const DialogControl& c : dialog.controls) {
    Control control;
    control.kind = c.kind;
    control.id = c.id;
    control.style = c.style;
    control.rect = DialogUnitsToPixels(c.rect, d.base);
    control.text = c.text;
    control.enabled = !(c.style & kStyleDisabled);
    control.shown = !(c.style & kStyleHidden);
    // Must come before the push_back, which copies the control together with its surface id.
    if (IsSurface(c.kind)) MakeSurface(id, control);
    d.controls.push_back(control);
  }
  Log(modal ? "Dialog" : "Modeless", id, 0, dialog.title);
  Send(id, {DialogEventKind::kInit});
  return id;
}

// Gives a control a child window and stores its id in the control passed in, so the caller must
// pass the record it keeps or copy it afterwards.
WindowId RecordingDialogs::MakeSurface(WindowId dialog, Control& control) {
  const WindowId surface = system_.nextId_++;
  RecordingWindowSystem::Window& s = system_.windows_[surface];
  s.parent = dialog;
  s.shown = control.shown;
  s.barShown[0] = (control.style & kStyleHScroll) != 0;
  s.barShown[1] = (control.style & kStyleVScroll) != 0;
  // A vertical bar takes its extent from the width and a horizontal one from the height; the
  // client area is what remains.
  s.client = {0, 0, control.rect.width - (s.barShown[1] ? RecordingWindowSystem::kBarExtent : 0),
              control.rect.height - (s.barShown[0] ? RecordingWindowSystem::kBarExtent : 0)};
  control.surface = surface;
  return surface;
}

// All events for a dialog's handler pass through here. An unknown dialog or one without a handler
// answers 0, the same as an event nobody handled.
long RecordingDialogs::Send(WindowId dialog, const DialogEvent& event) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end() || !it->second.handler) return 0;
  DialogHandler* handler = it->second.handler;
  const long answer = Guarded([&] { return handler->Handle(dialog, event); });
  // A modal run ends at the first thing a handler throws; the run rethrows it.
  it = dialogs_.find(dialog);
  // The dialog is looked up again because the handler may have destroyed it, which would leave the
  // old iterator dangling.
  if (it != dialogs_.end() && it->second.modal && !it->second.ended && GuiCalls::Instance().HasKept()) {
    it->second.ended = true;
    it->second.result = 0;
  }
  return answer;
}

// Creates the dialog, lets the script act on it, and returns the result given to EndDialog. It
// does not wait: when the script returns, the dialog must have ended or be gone, otherwise the run
// throws.
int RecordingDialogs::RunModal(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) {
  if (scripts_.empty()) {
    // No window exists yet, so the log line carries 0 as the dialog.
    Log("Dialog", 0, 0, dialog.title);
    throw std::logic_error("unscripted dialog: " + dialog.title);
  }
  // Taken off before the dialog is made, so a dialog opened from within this one gets the
  // following script.
  Script script = std::move(scripts_.front());
  scripts_.pop_front();
  const WindowId id = Make(owner, dialog, handler, true);
  try {
    // A handler may end or destroy the dialog during kInit; the script then has nothing to act on
    // and is skipped, though it is used up.
    if (IsDialog(id) && !dialogs_.at(id).ended) script(*this, id);
  } catch (...) {
    // An exception from the script itself must not leave the window behind.
    system_.DestroyWindow(id);
    throw;
  }
  // A dialog destroyed during its run ended cancelled.
  const bool ended = !IsDialog(id) || dialogs_.at(id).ended;
  // Read before DestroyWindow, since the record may be gone afterwards.
  const int result = IsDialog(id) ? dialogs_.at(id).result : 0;
  system_.DestroyWindow(id);
  // Comes after the window is destroyed and before the check for an open dialog, so what a handler
  // threw is what the test sees.
  GuiCalls::Instance().RethrowKept();
  if (!ended) throw std::logic_error("the script left the dialog open: " + dialog.title);
  return result;
}

WindowId RecordingDialogs::CreateModeless(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) {
  return Make(owner, dialog, handler, false);
}

void RecordingDialogs::EndDialog(WindowId dialog, int result) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return;
  Log("EndDialog", dialog, 0, std::to_string(result));
  // The call is logged in any case, but only a modal dialog takes a result, and the first one
  // counts: EndDialog with 1 and then with 2 gives 1.
  if (!it->second.modal || it->second.ended) return;
  it->second.ended = true;
  it->second.result = result;
}

void RecordingDialogs::Forget(WindowId dialog) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return;
  // The surfaces are windows of their own in the window system, so each is destroyed by name. The
  // record is erased last because the loop reads its controls.
  for (const Control& c : it->second.controls)
    if (c.surface != kNoWindow) system_.DestroyWindow(c.surface);
  dialogs_.erase(it);
  // The adapter stays until the window system is gone: the destroy event
  // that ends the window may still be on its way through it.
}

// The pointer leads into the dialog's own list and dies with the dialog, so it must not be used
// after a Send without a new lookup. If two controls share an id, the first in template order is
// found.
RecordingDialogs::Control* RecordingDialogs::Find(WindowId dialog, int id) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return nullptr;
  for (Control& c : it->second.controls)
    if (c.id == id) return &c;
  return nullptr;
}

const RecordingDialogs::Control* RecordingDialogs::Find(WindowId dialog, int id) const {
  // The cast is sound because the other overload changes nothing; only the returned pointer
  // differs in constness.
  return const_cast<RecordingDialogs*>(this)->Find(dialog, id);
}

// Throws for an unknown control, where the plain queries such as Text and Selection return a
// default.
const RecordingDialogs::Control& RecordingDialogs::GetControl(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  if (!c) throw std::out_of_range("no control " + std::to_string(id));
  return *c;
}

Rect RecordingDialogs::DialogRect(WindowId dialog) const {
  auto it = dialogs_.find(dialog);
  return it == dialogs_.end() ? Rect{} : it->second.frame;
}

void RecordingDialogs::MoveDialog(WindowId dialog, int x, int y) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return;
  Log("MoveDialog", dialog, 0, std::to_string(x) + "," + std::to_string(y));
  it->second.frame.x = x;
  it->second.frame.y = y;
}

void RecordingDialogs::ResizeDialog(WindowId dialog, int width, int height) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return;
  Log("ResizeDialog", dialog, 0, std::to_string(width) + "x" + std::to_string(height));
  Dialog& d = it->second;
  // Width and height are those of the client area, and the frame grows by the same difference: a
  // client of 200 in a frame of 206, resized to 300, gives a frame of 306.
  d.frame.width += width - d.client.width;
  d.frame.height += height - d.client.height;
  d.client = {0, 0, width, height};
  // The window system holds its own copy of the client area.
  system_.windows_[dialog].client = d.client;
}

DialogBaseUnits RecordingDialogs::BaseUnits(WindowId dialog) const {
  auto it = dialogs_.find(dialog);
  return it == dialogs_.end() ? DialogBaseUnits{} : it->second.base;
}

Rect RecordingDialogs::ControlRect(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c ? c->rect : Rect{};
}

void RecordingDialogs::MoveControl(WindowId dialog, int id, const Rect& r) {
  Control* c = Find(dialog, id);
  if (!c) return;
  Log("MoveControl", dialog, id,
      std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," + std::to_string(r.height));
  c->rect = r;
}

int RecordingDialogs::TextWidth(WindowId dialog, const std::string& text) const {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return 0;
  // Measured in the dialog's font, the one its base units came from, so the widths fit its layout.
  return static_cast<int>(system_.measurer_.Measure(it->second.font, text).width);
}

void RecordingDialogs::SetText(WindowId dialog, int id, const std::string& text) {
  if (Control* c = Find(dialog, id)) {
    Log("SetText", dialog, id, text);
    c->text = text;
  }
}

std::string RecordingDialogs::Text(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c ? c->text : std::string();
}

void RecordingDialogs::SetCheck(WindowId dialog, int id, bool checked) {
  if (Control* c = Find(dialog, id)) {
    Log("SetCheck", dialog, id, checked ? "1" : "0");
    c->checked = checked;
  }
}

bool RecordingDialogs::IsChecked(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c && c->checked;
}

void RecordingDialogs::EnableControl(WindowId dialog, int id, bool enabled) {
  if (Control* c = Find(dialog, id)) {
    Log("Enable", dialog, id, enabled ? "1" : "0");
    c->enabled = enabled;
  }
}

void RecordingDialogs::ShowControl(WindowId dialog, int id, bool shown) {
  if (Control* c = Find(dialog, id)) {
    Log("ShowControl", dialog, id, shown ? "1" : "0");
    c->shown = shown;
    // The surface has its own shown flag, which has to follow the control's.
    if (c->surface != kNoWindow) system_.windows_[c->surface].shown = shown;
  }
}

void RecordingDialogs::FocusControl(WindowId dialog, int id) {
  Control* c = Find(dialog, id);
  if (!c) return;
  Log("FocusControl", dialog, id, "");
  // Find has succeeded, so the dialog exists and the index operator cannot create an empty record.
  // The id is kept because the window system knows only windows, not which plain control inside
  // one has the focus.
  dialogs_[dialog].focus = id;
  // A control that is no surface has the focus inside the dialog's window.
  system_.SetFocus(c->surface != kNoWindow ? c->surface : dialog);
}

void RecordingDialogs::SelectText(WindowId dialog, int id, int start, int end) {
  Control* c = Find(dialog, id);
  if (!c) return;
  Log("SelectText", dialog, id, std::to_string(start) + ".." + std::to_string(end));
  const int length = static_cast<int>(c->text.size());
  // Offsets count bytes and are held within the text; a negative end means its end. In "hello", 2
  // and -1 select 2..5, and -3 and 9 select 0..5.
  c->selStart = std::min(std::max(start, 0), length);
  c->selEnd = end < 0 ? length : std::min(end, length);
}

void RecordingDialogs::AddItem(WindowId dialog, int id, const std::string& text) {
  if (Control* c = Find(dialog, id)) {
    Log("AddItem", dialog, id, text);
    c->items.push_back(text);
  }
}

void RecordingDialogs::ClearItems(WindowId dialog, int id) {
  if (Control* c = Find(dialog, id)) {
    Log("ClearItems", dialog, id, "");
    c->items.clear();
    // The old index would point past the emptied list.
    c->selection = -1;
  }
}

int RecordingDialogs::ItemCount(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c ? static_cast<int>(c->items.size()) : 0;
}

std::string RecordingDialogs::ItemText(WindowId dialog, int id, int index) const {
  const Control* c = Find(dialog, id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[index];
}

void RecordingDialogs::SelectItem(WindowId dialog, int id, int index) {
  Control* c = Find(dialog, id);
  if (!c) return;
  Log("SelectItem", dialog, id, std::to_string(index));
  // An index outside the list means no selection: with three items, 3 gives -1, and a combo box
  // then shows an empty field.
  c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
  // A combo box shows the chosen item in its field.
  if (c->kind == ControlKind::kComboBox || c->kind == ControlKind::kDropDownList)
    c->text = c->selection >= 0 ? c->items[c->selection] : std::string();
}

int RecordingDialogs::Selection(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c ? c->selection : -1;
}

void RecordingDialogs::SetRange(WindowId dialog, int id, int minimum, int maximum) {
  if (Control* c = Find(dialog, id)) {
    Log("SetRange", dialog, id, std::to_string(minimum) + ".." + std::to_string(maximum));
    c->minimum = minimum;
    c->maximum = maximum;
    // The current position is pulled into the new range, whose ends may come in either order: with
    // 10..0, a position of 50 becomes 10.
    c->position = std::min(std::max(c->position, std::min(minimum, maximum)), std::max(minimum, maximum));
  }
}

void RecordingDialogs::SetPosition(WindowId dialog, int id, int position) {
  if (Control* c = Find(dialog, id)) {
    Log("SetPosition", dialog, id, std::to_string(position));
    c->position = std::min(std::max(position, std::min(c->minimum, c->maximum)), std::max(c->minimum, c->maximum));
  }
}

int RecordingDialogs::Position(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c ? c->position : 0;
}

void RecordingDialogs::SetTimer(WindowId dialog, int timerId, int milliseconds) {
  // The timer belongs to the dialog's window; when it fires, the adapter turns it into a dialog
  // event with the same timer id.
  if (IsDialog(dialog)) system_.SetTimer(dialog, timerId, milliseconds);
}

void RecordingDialogs::KillTimer(WindowId dialog, int timerId) {
  if (IsDialog(dialog)) system_.KillTimer(dialog, timerId);
}

// Gives kNoWindow both for an unknown control and for one that has no surface.
WindowId RecordingDialogs::ControlWindow(WindowId dialog, int id) const {
  const Control* c = Find(dialog, id);
  return c ? c->surface : kNoWindow;
}

void RecordingDialogs::BindSurface(WindowId control, WindowHandler* handler) {
  // Only a window with a parent is accepted, as MakeSurface sets it; other windows keep their
  // handler.
  if (!system_.IsWindow(control) || system_.windows_[control].parent == kNoWindow) return;
  Log("BindSurface", control, 0, "");
  system_.windows_[control].handler = handler;
}

// Can be called again without harm: a control that already has a surface returns it, with no
// second window and no log line.
WindowId RecordingDialogs::PaintControlItself(WindowId dialog, int id) {
  Control* c = Find(dialog, id);
  if (!c) return kNoWindow;
  if (c->surface != kNoWindow) return c->surface;
  Log("PaintControlItself", dialog, id, "");
  return MakeSurface(dialog, *c);
}

void RecordingDialogs::FocusNextControl(WindowId dialog, bool previous) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return;
  std::vector<Control>& controls = it->second.controls;
  const auto takesFocus = [](const Control& c) {
    return c.enabled && c.shown && c.kind != ControlKind::kStaticText && c.kind != ControlKind::kGroupBox &&
           c.kind != ControlKind::kProgressBar;
  };
  const int n = static_cast<int>(controls.size());
  // Where the focus is: on a surface of the dialog, else the control last focused.
  int at = -1;
  for (int k = 0; k < n; ++k)
    if (controls[k].surface != kNoWindow && controls[k].surface == system_.FocusWindow()) at = k;
  // Used only when no surface has the focus, since a plain control is known just by the id stored
  // at the last focus change.
  for (int k = 0; k < n && at < 0; ++k)
    if (controls[k].id == it->second.focus) at = k;
  // The last step comes back to the starting control, so if it is the only one that can take the
  // focus, it gets it again. If none can, nothing changes.
  for (int step = 1; step <= n; ++step) {
    // The second remainder keeps the index positive when going back: from 0 among 4 controls, -1 %
    // 4 is -1, and adding 4 gives 3. Going forward with nothing focused, -1 leads to control 0.
    const int k = ((at + (previous ? -step : step)) % n + n) % n;
    if (!takesFocus(controls[k])) continue;
    Log("FocusNext", dialog, controls[k].id, previous ? "back" : "");
    it->second.focus = controls[k].id;
    // A control that is no surface has the focus inside the dialog's window.
    system_.SetFocus(controls[k].surface != kNoWindow ? controls[k].surface : dialog);
    return;
  }
}

// A control the user could not click makes the test fail instead of being ignored.
void RecordingDialogs::Press(WindowId dialog, int id) {
  Control* c = Find(dialog, id);
  if (!c || !c->enabled || !c->shown) throw std::logic_error("no enabled control " + std::to_string(id) + " to press");
  // Automatic buttons change before the command is sent, so a handler calling IsChecked sees the
  // new state. Without kStyleAuto the handler has to set the check itself.
  if (c->style & kStyleAuto) {
    if (c->kind == ControlKind::kCheckBox) c->checked = !c->checked;
    if (c->kind == ControlKind::kRadioButton) c->checked = true;
  }
  Send(dialog, {DialogEventKind::kCommand, id, kNotifyClicked});
}

void RecordingDialogs::Type(WindowId dialog, int id, const std::string& text) {
  Control* c = Find(dialog, id);
  if (!c || !c->enabled) throw std::logic_error("no enabled control " + std::to_string(id) + " to type into");
  // Replaces the whole text and sends a single change, not one per character.
  c->text = text;
  Send(dialog, {DialogEventKind::kCommand, id, kNotifyChange});
}

void RecordingDialogs::Choose(WindowId dialog, int id, int index) {
  Control* c = Find(dialog, id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size()))
    throw std::logic_error("no item " + std::to_string(index) + " to choose");
  // Selection and field are set before the event, so the handler reads the new choice.
  c->selection = index;
  if (c->kind == ControlKind::kComboBox || c->kind == ControlKind::kDropDownList) c->text = c->items[index];
  Send(dialog, {DialogEventKind::kCommand, id, kNotifySelChange});
}

void RecordingDialogs::Spin(WindowId dialog, int id, int step) {
  Control* c = Find(dialog, id);
  if (!c || c->kind != ControlKind::kUpDown) throw std::logic_error("no spinner " + std::to_string(id));
  // A nonzero answer means the handler dealt with the step itself, and the position is left alone.
  // Otherwise the step is applied within the range: in 0..10, 9 with a step of 3 stops at 10.
  if (!Send(dialog, {DialogEventKind::kSpin, id, step})) {
    // The handler may have destroyed the dialog, so the control is looked up again.
    c = Find(dialog, id);
    if (c) c->position = std::min(std::max(c->position + step, c->minimum), c->maximum);
  }
}

void RecordingDialogs::PressEnter(WindowId dialog) {
  auto it = dialogs_.find(dialog);
  if (it == dialogs_.end()) return;
  // Without a default push button, Enter counts as OK; with several, the last in template order is
  // taken.
  int id = kOkId;
  for (const Control& c : it->second.controls)
    if (c.kind == ControlKind::kPushButton && (c.style & kStyleDefault)) id = c.id;
  Send(dialog, {DialogEventKind::kCommand, id, kNotifyClicked});
}

// The command is sent even if the dialog has no control with the cancel id.
void RecordingDialogs::PressEscape(WindowId dialog) { Send(dialog, {DialogEventKind::kCommand, kCancelId, kNotifyClicked}); }

// Sends the same event that the adapter makes of the window's own close event.
void RecordingDialogs::CloseBox(WindowId dialog) { Send(dialog, {DialogEventKind::kClose}); }

void RecordingDialogs::PressF1(WindowId dialog) { Send(dialog, {DialogEventKind::kHelp}); }

}  // namespace platform
