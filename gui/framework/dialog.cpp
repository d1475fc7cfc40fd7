/*
 * Drives a dialog from its first event to its result, whether modal or modeless. The window layer
 * sends events to Handle, which on init records the window, centres it, binds the numbered control
 * records to the template and lets the subclass fill them. Commands then lead to Cancel, OK or the
 * subclass's OnControl, and an ending goes through Finish, which applies an accepted result, gives
 * back the previous dialog window and closes. window_ marks a live dialog: it is kNoWindow before
 * init and after the end, and apart from init and help, events for another window are dropped.
 */
#include "gui/framework/dialog.h"

#include <algorithm>

#include "gui/framework/center_dialog.h"
#include "gui/framework/help_pages.h"
#include "gui/framework/message_boxes.h"
#include "gui/framework/modeless_dialogs.h"
#include "platform/dialog_units.h"
#include "platform/gui_calls.h"

namespace {

// ResizeClientArea's width in dialog units.
constexpr int kResizedWidth = 410;

}  // namespace

// The current dialog window is noted here, not when the dialog is shown, and is what each ending
// gives back. records_ has one entry more than there are controls, so a control number is its own
// index: n = 5 makes 6 records, and a negative n counts as 0 and makes 1.
EDialog::EDialog(WindowHost& host, platform::DialogTemplate dialog, int n)
    : host_(host),
      template_(std::move(dialog)),
      count_(std::max(n, 0)),
      previousDialogWindow_(CurrentDialogWindow()),
      records_(static_cast<std::size_t>(count_) + 1) {}

// A dialog that ended has given the current dialog window back already; an
// object kept after its run must not bring back a window that is gone.
EDialog::~EDialog() {
  if (window_ == platform::kNoWindow) return;
  const platform::WindowId window = window_;
  window_ = platform::kNoWindow;
  if (!modal_) DestroyModelessDialog(host_, window);
  SetCurrentDialogWindow(previousDialogWindow_);
}

platform::DialogSystem& EDialog::Dialogs() const { return host_.System()->TemplateDialogs(); }

int EDialog::RunModal() {
  platform::WindowSystem* system = host_.System();
  if (!system) return 0;
  // Both are set before the dialog appears because Finish reads them. Starting from 1, a Finish
  // called with no other result stored counts as accepted.
  result_ = 1;
  modal_ = 1;
  // A dialog up while instructions run lets the windows close.
  const bool pausedHere = host_.IsBusy();
  if (pausedHere) host_.SetPaused(true);
  try {
    platform::GuiCalls::Instance().Call(
        [&] { system->TemplateDialogs().RunModal(CurrentDialogWindow(), template_, this); });
  } catch (...) {
    // The pause is undone on a throw too, and only if it was made here.
    if (pausedHere) host_.SetPaused(false);
    throw;
  }
  if (pausedHere) host_.SetPaused(false);
  return result_;
}

void EDialog::ShowModeless() {
  result_ = 1;
  modal_ = 0;
  CreateModelessDialog(host_, template_, this);
}

int EDialog::Finish() {
  // Results are applied while window_ is still set, so the subclass can still read its fields.
  if (result_ == 1) ApplyResults();
  const platform::WindowId window = window_;
  // Cleared before closing, so a kDestroy event sent meanwhile no longer matches; otherwise Ended
  // would turn an accepted result into 0.
  window_ = platform::kNoWindow;
  SetCurrentDialogWindow(previousDialogWindow_);
  if (modal_) {
    Dialogs().EndDialog(window, 1);
  } else {
    DestroyModelessDialog(host_, window);
    OnModelessClosed();
  }
  return 1;
}

// The layer ended the dialog without Finish (its window went): cancelled.
void EDialog::Ended() {
  // Neither ApplyResults nor OnModelessClosed runs on this path.
  window_ = platform::kNoWindow;
  result_ = 0;
  SetCurrentDialogWindow(previousDialogWindow_);
}

void EDialog::ResizeClientArea(int h) {
  if (window_ == platform::kNoWindow) return;
  const platform::DialogBaseUnits base = Dialogs().BaseUnits(window_);
  const platform::Rect pixels = platform::DialogUnitsToPixels({0, 0, kResizedWidth, h}, base);
  Dialogs().ResizeDialog(window_, pixels.width, pixels.height);
}

// Sets each record back to shown and enabled, so a control hidden or disabled before init does not
// stay so in its record. The control pointers lead into template_.controls, whose elements must
// stay in place; a number whose id the template lacks gets null.
void EDialog::BindControls() {
  for (int k = 1; k <= count_; ++k) {
    ControlRecord& r = records_[k];
    r.shown = r.enabled = 1;
    const int id = ControlToId(k);
    r.control = nullptr;
    for (const platform::DialogControl& c : template_.controls)
      if (c.id == id) r.control = &c;
    FitCheckBox(k);
  }
}

long EDialog::Handle(platform::WindowId dialog, const platform::DialogEvent& event) {
  using Kind = platform::DialogEventKind;
  switch (event.kind) {
    case Kind::kInit: {
      window_ = dialog;
      SetCurrentDialogWindow(dialog);
      // Centred by the framework's rule, a little above the middle.
      const platform::Rect r = Dialogs().DialogRect(dialog);
      const platform::Rect screen = host_.System()->AvailableScreen();
      const DialogPosition p = CenterDialogPosition(r.width, r.height, screen.width, screen.height);
      // The centring sees only sizes, so the origin of the available screen is added here.
      Dialogs().MoveDialog(dialog, screen.x + p.x, screen.y + p.y);
      BindControls();
      // Cleared first, so a nonzero value after InitDialog means that a control was given the
      // focus there.
      focus_ = 0;
      InitDialog();
      return focus_ == 0 ? 1 : 0;
    }
    case Kind::kCommand:
      if (dialog != window_) return 1;
      if (event.control == CancelId()) {
        result_ = 0;
        return Finish();
      }
      if (event.control == OkId()) {
        if (!Validate()) return 1;
        result_ = 1;
        return Finish();
      }
      // An answer of 0 accepts the dialog without a call to Validate.
      if (OnControl(IdToControl(event.control), kControlCommand, event.code)) return 1;
      result_ = 1;
      return Finish();
    case Kind::kSpin: {
      if (dialog != window_ || event.code == 0) return 0;
      const int control = IdToControl(event.control);
      // The step is stored before OnControl runs, so the subclass can also read it with
      // GetControlData.
      SetControlData(control, event.code);
      return OnControl(control, kControlStep, event.code);
    }
    case Kind::kClose:
      if (dialog != window_) return 0;
      result_ = 0;
      Finish();
      return 0;
    case Kind::kHelp:
      ShowHelp();
      return 1;
    case Kind::kTimer:
      if (dialog == window_) OnTimer();
      return 0;
    case Kind::kDestroy:
      if (dialog == window_) Ended();
      return 0;
  }
  return 0;
}

void EDialog::ShowHelp() {
  int context = 0;
  const char* topic = nullptr;
  if (GetHelpTopic(&context, &topic) && topic) ShowHelpTopic(host_, topic);
  else ShowHelpIndex(host_);
}

void EDialog::SetControlShown(int n, bool on) {
  if (!Valid(n)) return;
  records_[n].shown = on;
  if (window_ == platform::kNoWindow) return;
  Dialogs().EnableControl(window_, ControlToId(n), on);
  Dialogs().ShowControl(window_, ControlToId(n), on);
}

void EDialog::EnableControl(int n, bool on) {
  if (!Valid(n)) return;
  records_[n].enabled = on;
  if (window_ != platform::kNoWindow) Dialogs().EnableControl(window_, ControlToId(n), on);
}

int EDialog::IsControlShown(int n) const { return Valid(n) ? records_[n].shown : 0; }
int EDialog::IsControlEnabled(int n) const { return Valid(n) ? records_[n].enabled : 0; }

platform::WindowId EDialog::ControlWindow(int n) {
  if (!Valid(n) || window_ == platform::kNoWindow) return platform::kNoWindow;
  return Dialogs().ControlWindow(window_, ControlToId(n));
}

void EDialog::SetControlData(int n, long value) {
  if (Valid(n)) records_[n].data = value;
}

long EDialog::GetControlData(int n) const { return Valid(n) ? records_[n].data : 0; }
