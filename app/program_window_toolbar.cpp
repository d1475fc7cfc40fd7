// The program buttons of a program window's toolbar: what each does, and
// their states by the window's input role, its run state and whether lines
// are queued.
#include "app/zolt_application.h"
#include "app/zolt_text_document.h"
#include "gui/framework/toolbar.h"
#include "language/interpreter/run_state.h"
#include "wizards/functions/function_pick_dialog.h"

namespace {

// Pushes only the buttons that changed (the toolbar's refresh mode 2).
constexpr int kToolbarChangedButtons = 2;
constexpr int kToolbarAllButtons = 1;

}  // namespace

int ZOLTTextDocument::ToolbarHook(int button) {
  switch (button) {
    case kOpenButton: {
      auto* window = new ZOLTTextDocument(application_);
      if (window->OpenWithDialog()) window->Activate();
      else window->DestroyDocument();
      return 1;
    }
    case kExecuteButton:
      // The button shows Stop while this window's lines run, also once the
      // last of them was handed over and only computes.
      if (application_.LinesQueued() || CurrentRunState() == kRunning) {
        application_.RequestBreak();
      } else {
        enterRanOnKeyDown_ = 0;
        OnEditKey(kEnterKey, 0);
      }
      return 1;
    case kModeButton:
      application_.Roles().ToggleLocalMode(*this);
      return 1;
    case kUseForInputButton:
      application_.Roles().UseForInput();
      return 1;
    case kUseForOutputButton:
      application_.Roles().UseForOutput();
      return 1;
    case kSplitSideBySideButton:
      application_.Roles().SplitIOWindowsSideBySide();
      return 1;
    case kSplitStackedButton:
      application_.Roles().SplitIOWindowsStacked();
      return 1;
    case kClearMemoryButton:
      if (RunState().interactiveFlag) application_.ClearMemory();
      return 1;
    case kPasteFunctionButton:
      RunFunctionPickDialog(application_);
      return 1;
    default:
      return 0;
  }
}

void ZOLTTextDocument::SetRunState(int state) {
  ProgramTextDocument::SetRunState(state);
  // Why lines entered during a wait did not run is said no longer.
  if (state != kWaiting) {
    SetStatusNote("");
    UpdateStatus();
  }
  ToolbarButtonSet* set = ButtonSet();
  if (!set) return;
  int changed = set->SetAlternate(kExecuteButton, state != kIdle);
  changed |= set->SetEnabled(kExecuteButton, state != kWaiting);
  changed |= set->SetEnabled(kClearMemoryButton, state == kIdle);
  changed |= set->SetEnabled(kModeButton, state == kIdle);
  if (changed && Host().Documents().GetActiveDocument() == this)
    if (DocumentToolbar* toolbar = Host().Toolbar()) toolbar->RefreshButtons(kToolbarChangedButtons);
}

void ZOLTTextDocument::UpdateToolbarState() {
  ToolbarButtonSet* set = ButtonSet();
  if (!set) return;
  const bool queued = application_.LinesQueued();
  const int role = InputRole();
  const bool waiting = CurrentRunState() == kWaiting;
  set->SetAlternate(kModeButton, role != kInputReady);
  set->SetEnabled(kModeButton, role != kNoInputRole && !queued);
  set->SetAlternate(kExecuteButton, queued);
  set->SetEnabled(kExecuteButton, role == kInputReady && !waiting);
  set->SetEnabled(kClearMemoryButton, !queued && role == kInputReady && !waiting);
  if (Host().Documents().GetActiveDocument() == this)
    if (DocumentToolbar* toolbar = Host().Toolbar()) toolbar->RefreshButtons(kToolbarAllButtons);
}
