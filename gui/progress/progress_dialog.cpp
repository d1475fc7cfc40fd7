/*
 * Shows a thread's progress in a modeless box and lets the user interrupt that thread. Open makes
 * the window and keeps its id in boxWindow_; ShowText, ShowControl, SetBarRange and UpdateBar then
 * wrap their work in a lambda for Change, which runs it directly on the GUI thread or posts it
 * from a worker. Posted lambdas may run after the caller has returned, so they hold copies of
 * their values and no reference to locals. Closing the box goes the other way: OnModelessClosed
 * sets cancelled_ and the owner's break flag for the owner to see.
 */
#include "gui/progress/progress_dialog.h"

#include "platform/gui_calls.h"

namespace {

using platform::ControlKind;

// The bar is drawn again only past this many units forward.
constexpr int kBarRepaintStep = 200;

}  // namespace

platform::DialogTemplate ProgressBoxTemplate() {
  platform::DialogTemplate box;
  box.title = "Progress Box";
  box.fontFace = "Tahoma";
  box.pointSize = 9;
  box.rect = {0, 0, 200, 110};
  box.controls = {
      {ControlKind::kPushButton, kProgressCancelId, "Cancel", platform::kStyleDefault, {75, 88, 50, 14}},
      {ControlKind::kStaticText, ProgressControlId(kProgressFirstLine), "", platform::kStyleNone, {10, 8, 180, 10}},
      {ControlKind::kStaticText, ProgressControlId(kProgressSecondLine), "", platform::kStyleNone, {10, 22, 180, 10}},
      {ControlKind::kStaticText, ProgressControlId(kProgressPercent), "", platform::kStyleNone, {164, 41, 26, 10}},
      {ControlKind::kProgressBar, ProgressControlId(kProgressBar), "", platform::kStyleNone, {10, 40, 148, 12}},
      {ControlKind::kStaticText, ProgressControlId(kProgressTime), "", platform::kStyleNone, {10, 62, 180, 10}},
  };
  return box;
}

// Only a reference to the owner is kept, so the thread has to outlive the box.
ProgressDialog::ProgressDialog(WindowHost& host, EThread& owner)
    : EDialog(host, ProgressBoxTemplate(), kProgressBoxControls), owner_(owner) {}

void ProgressDialog::InitDialog() {
  // Both stay hidden until ShowControl brings them in.
  SetControlShown(kProgressPercent, false);
  SetControlShown(kProgressBar, false);
  ForgetShown();
}

// Marked cancelled before the flag is raised: an owner that sees the flag
// sees the mark.
void ProgressDialog::OnModelessClosed() {
  cancelled_.store(true, std::memory_order_release);
  owner_.breakFlag.store(1, std::memory_order_release);
}

bool ProgressDialog::Open(const char* firstLine) {
  ShowModeless();
  // Change drops everything while boxWindow_ is kNoWindow, so the id is taken before the first
  // ShowText.
  boxWindow_ = Window();
  if (boxWindow_ == platform::kNoWindow) return false;
  ShowText(kProgressFirstLine, firstLine ? firstLine : "");
  return true;
}

// The change runs with the box's window: at once on the GUI thread, else
// posted (a post to a box closed meanwhile is dropped).
void ProgressDialog::Change(std::function<void(platform::DialogSystem&, platform::WindowId)> change) {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  platform::WindowSystem* system = Host().System();
  if (!system || boxWindow_ == platform::kNoWindow) return;
  const platform::WindowId window = boxWindow_;
  if (calls.OnGuiThread()) {
    // boxWindow_ is not cleared when the box closes, so the id may be stale here.
    if (system->IsWindow(window)) change(system->TemplateDialogs(), window);
    return;
  }
  calls.PostToWindow(window, [system, window, change = std::move(change)] { change(system->TemplateDialogs(), window); });
}

void ProgressDialog::ShowText(int control, const std::string& text) {
  const int id = ControlToId(control);
  Change([id, text](platform::DialogSystem& dialogs, platform::WindowId window) { dialogs.SetText(window, id, text); });
}

void ProgressDialog::ShowControl(int control, bool shown) {
  const int id = ControlToId(control);
  Change([id, shown](platform::DialogSystem& dialogs, platform::WindowId window) {
    dialogs.EnableControl(window, id, shown);
    dialogs.ShowControl(window, id, shown);
  });
}

void ProgressDialog::SetBarRange(int minimum, int maximum) {
  const int id = ControlToId(kProgressBar);
  Change([id, minimum, maximum](platform::DialogSystem& dialogs, platform::WindowId window) {
    dialogs.SetRange(window, id, minimum, maximum);
  });
}

void ProgressDialog::UpdateBar(int position) {
  // With 1000 shown, 1000 to 1200 returns here, without pumping messages either; 999 or 1201
  // draws.
  if (position >= shownPosition_ && position <= shownPosition_ + kBarRepaintStep) return;
  shownPosition_ = position;
  // Rounded down: 16383 gives 49, 16384 gives 50 and 32767 gives 100.
  const int percent = static_cast<int>(static_cast<long long>(position) * 100 / kProgressBarScale);
  const bool newPercent = percent != shownPercent_;
  shownPercent_ = percent;
  // One change carries both, so that a worker posts at most one per move.
  const int bar = ControlToId(kProgressBar), text = ControlToId(kProgressPercent);
  Change([=](platform::DialogSystem& dialogs, platform::WindowId window) {
    dialogs.SetPosition(window, bar, position);
    if (newPercent) dialogs.SetText(window, text, std::to_string(percent) + "%");
  });
  Pump();
}

void ProgressDialog::Pump() {
  platform::WindowSystem* system = Host().System();
  // Work on the GUI thread holds up its message loop, so dispatching here lets a click on Cancel
  // through; a worker has nothing to dispatch.
  if (system && platform::GuiCalls::Instance().OnGuiThread()) system->Dispatch(false);
}
