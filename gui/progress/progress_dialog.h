#pragma once
// The progress box "ProgressBox": the first level's text, a second line,
// the percentage, the bar and the time remaining, with a Cancel that
// interrupts the thread whose progress it shows. The box's window belongs
// to the GUI thread; the owning thread's changes reach it at once on the
// GUI thread and are posted from a worker, which never waits for them.
#include <atomic>
#include <functional>
#include <string>

#include "core/memory/ethread.h"
#include "gui/framework/dialog.h"

// The box's controls by number; the template ids are 1 for Cancel and the
// number + 1000 for the others.
enum ProgressBoxControl : int {
  kProgressCancel = 1,
  kProgressFirstLine = 2,
  kProgressSecondLine = 3,
  kProgressPercent = 4,
  kProgressBar = 5,
  kProgressTime = 6,
};
inline constexpr int kProgressBoxControls = kProgressTime;
// The Cancel button's template id: the one Enter sends, so Enter cancels.
inline constexpr int kProgressCancelId = platform::kOkId;
// The template id of control n (the box numbers its own, from Cancel).
constexpr int ProgressControlId(int n) { return n == kProgressCancel ? kProgressCancelId : n + 1000; }
// The bar's full scale.
inline constexpr int kProgressBarScale = 32767;

platform::DialogTemplate ProgressBoxTemplate();

class ProgressDialog : public EDialog {
 public:
  ProgressDialog(WindowHost& host, EThread& owner);

  int OkId() override { return -9999; }  // no OK button
  int ControlToId(int n) override { return ProgressControlId(n); }
  int IdToControl(int id) override { return id == kProgressCancelId ? kProgressCancel : id - 1000; }
  void InitDialog() override;
  // The Cancel button ends the box (as Escape and the close box do).
  int OnControl(int control, int message, int code) override { return control == kProgressCancel ? 0 : 1; }
  // Cancel: the owner's break flag is set; the owner forgets the box at
  // its next progress call, which then raises the interrupt.
  void OnModelessClosed() override;

  // Made and shown for the owner; false when no window could be made.
  bool Open(const char* firstLine);
  bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }
  EThread& Owner() const { return owner_; }

  // Changes of the window from the owning thread.
  void ShowText(int control, const std::string& text);
  void ShowControl(int control, bool shown);
  void SetBarRange(int minimum, int maximum);
  // The bar at the position (0 to 32767) when it moved back or more than
  // 200 forward from the one shown, the percentage when its whole percent
  // changed.
  void UpdateBar(int position);
  // The box's pending messages, on the GUI thread.
  void Pump();
  // Nothing is marked as shown: the next update draws the bar.
  void ForgetShown() {
    shownPosition_ = 0;
    shownPercent_ = -1;
  }
  bool pausedRun = false;  // the box paused the run when it came
  // The time prediction: the bar position and time (seconds) of the last
  // one, and when the first level's range began.
  double predictionPosition = 0, lastTime = 0, startTime = 0;

 private:
  void Change(std::function<void(platform::DialogSystem&, platform::WindowId)> change);

  EThread& owner_;
  platform::WindowId boxWindow_ = platform::kNoWindow;  // the owner's copy of the box's window
  std::atomic<bool> cancelled_{false};
  int shownPosition_ = 0;
  int shownPercent_ = -1;
};
