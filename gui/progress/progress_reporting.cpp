#include "gui/progress/progress_reporting.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <type_traits>

#include "core/app/eapplication.h"
#include "core/messages/errors.h"
#include "gui/progress/progress_dialog.h"
#include "platform/gui_calls.h"

namespace {

std::atomic<ProgressClock> progressClock{nullptr};

double Now() {
  if (const ProgressClock clock = progressClock.load(std::memory_order_acquire)) return clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The time is predicted again only once the bar moved 1/200 of its length,
// and not at all in the first ten seconds.
constexpr int kPredictionSteps = 200;
constexpr double kPredictionDelay = 10;

ProgressDialog* Box(const ProgressState& s) { return static_cast<ProgressDialog*>(s.window); }

// Levels past the table are counted, not stored.
constexpr int kLevels = static_cast<int>(std::extent_v<decltype(ProgressState::levels)>);

bool LevelOpen(const ProgressState& s) { return s.depth >= 0 && s.depth < kLevels; }

void CloseBox(WindowHost& host, ProgressState& s) {
  ProgressDialog* box = Box(s);
  s.window = nullptr;
  s.active = 0;
  if (!box) return;
  const bool paused = box->pausedRun;
  // Deleted on the GUI thread, where a Cancel of the box may be under way.
  platform::GuiCalls::Instance().Call([box] { delete box; });
  if (paused) host.SetPaused(false);
}

void ResetState(WindowHost& host, ProgressState& s) {
  CloseBox(host, s);
  s.depth = -1;
}

// The calling thread's state after the forced yield. A box its person
// cancelled is forgotten first, so the interrupt the yield raises leaves
// the state reset.
ProgressState& YieldedState(WindowHost& host) {
  ProgressState& s = CurrentThreadRecord()->progress;
  if (const ProgressDialog* box = Box(s); box && box->Cancelled()) ResetState(host, s);
  EApplication* app = EApplication::Instance();
  if (!app) return s;
  try {
    app->Yield(1);
  } catch (const InterruptException&) {
    // Cancelled between the look above and the yield.
    if (const ProgressDialog* box = Box(s); box && box->Cancelled()) ResetState(host, s);
    throw;
  }
  return s;
}

void ResetTimer(ProgressDialog& box) {
  box.startTime = box.lastTime = Now();
  box.predictionPosition = 0;
  box.ShowText(kProgressTime, "");
}

void UpdateTimeRemaining(ProgressDialog& box, double p) {
  if ((p - box.predictionPosition) * kPredictionSteps < kProgressBarScale) return;
  box.predictionPosition = p;
  box.lastTime = Now();
  const double elapsed = box.lastTime - box.startTime;
  if (elapsed <= kPredictionDelay) return;
  box.ShowText(kProgressTime, TimeRemainingText(p, elapsed));
  box.Pump();
}

// The bar units one unit of the level's range moves (kept in its step, so
// that a step of the level multiplies only).
void SetBarStep(ProgressLevel& level) {
  level.step = kProgressBarScale / ((level.high - level.low) * level.scale);
}

// The open level at value: its bar position, the bar and the prediction.
void Place(ProgressState& s, ProgressDialog* box, double value) {
  ProgressLevel& level = s.levels[s.depth];
  level.value = std::clamp(value, level.low, level.high);
  const double position = (level.value - level.low) * level.step + level.offset;
  level.barPosition = std::min(position, static_cast<double>(kProgressBarScale));
  if (!box) return;
  box->UpdateBar(static_cast<int>(level.barPosition));
  UpdateTimeRemaining(*box, level.barPosition);
}

}  // namespace

void SetProgressClock(ProgressClock clock) { progressClock.store(clock, std::memory_order_release); }

std::string TimeRemainingText(double position, double elapsed) {
  if (position <= 0) return {};
  const long remaining = static_cast<long>((kProgressBarScale / position - 1) * elapsed + 1);
  const long hours = remaining / 3600, minutes = remaining % 3600 / 60, seconds = remaining % 60;
  char text[80];
  if (hours > 0) std::snprintf(text, sizeof text, "Time remaining: %ld hours and %02ld minutes", hours, minutes);
  else if (minutes > 0)
    std::snprintf(text, sizeof text, "Time remaining: %ld minutes and %02ld seconds", minutes, seconds);
  else std::snprintf(text, sizeof text, "Time remaining: %ld seconds", seconds);
  return text;
}

void ProgressBegin(WindowHost& host, const char* text) {
  EThread* record = CurrentThreadRecord();
  ProgressState& s = record->progress;
  const int depth = ++s.depth;
  if (depth >= kLevels) return;
  ProgressLevel& level = s.levels[depth];
  if (depth == 0) {
    auto* box = new ProgressDialog(host, *record);
    if (box->Open(text)) {
      s.window = box;
      s.active = 1;
      s.barShown = 0;
      // A box up while instructions run lets the windows close; a box of
      // a thread beside the run says nothing about the run.
      if (!s.besideRun && host.IsBusy()) {
        host.SetPaused(true);
        box->pausedRun = true;
      }
      ResetTimer(*box);
    } else {
      delete box;
    }
    level.offset = 0;
    level.scale = 1;
  } else {
    if (ProgressDialog* box = Box(s); box && text && *text) box->ShowText(kProgressSecondLine, text);
    const ProgressLevel& outer = s.levels[depth - 1];
    level.offset = outer.barPosition;
    level.scale = (outer.high - outer.low) * outer.scale;
  }
  level.low = level.value = 0;
  level.high = 1;
  level.barPosition = level.offset;
  SetBarStep(level);
}

void ProgressRange(WindowHost& host, double low, double high) {
  ProgressState& s = YieldedState(host);
  if (!LevelOpen(s)) return;
  ProgressDialog* box = Box(s);
  if (box && !s.barShown) {
    s.barShown = 1;
    box->ShowControl(kProgressPercent, true);
    box->ShowControl(kProgressBar, true);
    box->SetBarRange(0, kProgressBarScale);
    box->ForgetShown();
    box->Pump();
  }
  const double top = std::max(low, high);
  const double bottom = low < top ? low : low - 1;
  ProgressLevel& level = s.levels[s.depth];
  level.low = level.value = bottom;
  level.high = top;
  SetBarStep(level);
  if (s.depth == 0) {
    if (box) ResetTimer(*box);
    Place(s, box, bottom);
  }
}

void ProgressStep(WindowHost& host, double value) {
  ProgressState& s = YieldedState(host);
  ProgressDialog* box = Box(s);
  if (!LevelOpen(s) || !box) return;
  Place(s, box, value);
}

void ProgressText(WindowHost& host, const char* text) {
  ProgressState& s = YieldedState(host);
  ProgressDialog* box = Box(s);
  if (s.depth < 0 || !box) return;
  box->ShowText(kProgressSecondLine, text ? text : "");
  box->Pump();
}

int ProgressEnd(WindowHost& host) {
  ProgressState& s = YieldedState(host);
  if (s.depth < 1) CloseBox(host, s);
  if (s.depth >= 0) --s.depth;
  return s.depth;
}

void ProgressReset(WindowHost& host) { ResetState(host, CurrentThreadRecord()->progress); }

void ProgressMarquee(WindowHost& host) {
  ProgressState& s = YieldedState(host);
  ProgressDialog* box = Box(s);
  if (!box) return;
  box->ShowControl(kProgressPercent, false);
  box->ShowControl(kProgressBar, true);
  box->SetBarRange(0, 0);
  box->ForgetShown();
}

void ProgressMarqueeStop(WindowHost& host) {
  ProgressState& s = YieldedState(host);
  if (ProgressDialog* box = Box(s)) box->SetBarRange(0, kProgressBarScale);
}
