/*
 * Keeps track of which program windows supply input, receive output and belong to the current run.
 * The window pointers are shared by every operation here, so a change of role updates the pointer
 * first and then the title tag and toolbar that are worked out from it. Opening a window can fill
 * empty roles, and closing one must clear each pointer to it.
 */
#include "app/io_window_roles.h"

#include "app/program_text_document.h"
#include "app/zolt_application.h"
#include "gui/framework/document_grid.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/run_state.h"

bool IOWindowRoles::Interactive() const { return RunState().interactiveFlag != 0; }

void IOWindowRoles::RefreshToolbar(ProgramTextDocument& window) {
  window.UpdateToolbarState();
  application_.RefreshAfterCommand();
}

// A self-contained window gets its own output; a run in another window writes to the output
// window, which may be null.
void IOWindowRoles::BeginRunIn(ProgramTextDocument& window) {
  running_ = &window;
  target_ = window.SelfContained() ? &window : output_;
}

void IOWindowRoles::MakeCurrentWindowInput() {
  if (!current_) return;
  input_ = current_;
  input_->SetInputRole(input_->Ready() ? ProgramTextDocument::kInputReady : ProgramTextDocument::kInputLocalEdit);
  // With no output window yet, the input window takes both roles and its tag becomes "io".
  if (!output_) output_ = input_;
  RefreshToolbar(*input_);
  RetitleIOWindow(*input_);
}

void IOWindowRoles::ReleaseInputRole(ProgramTextDocument& window) {
  // The pointer is cleared before retitling, so an "io" window comes out as "o" and a plain "i"
  // window loses its tag.
  if (input_ == &window) input_ = nullptr;
  window.SetInputRole(ProgramTextDocument::kNoInputRole);
  RefreshToolbar(window);
  RetitleIOWindow(window);
}

void IOWindowRoles::SetOutputWindow(ProgramTextDocument* window) {
  // The designed operation takes the input role from a window made the
  // output window; Use for Output on the input window makes it "io"
  // instead, as Use for Output itself does.
  ProgramTextDocument* old = output_;
  output_ = window;
  if (old && old != window) RetitleIOWindow(*old);
  if (window) RetitleIOWindow(*window);
}

void IOWindowRoles::RetitleIOWindow(ProgramTextDocument& window) {
  const bool in = input_ == &window, out = output_ == &window;
  window.SetTitleTag(in && out ? "io" : in ? "i" : out ? "o" : "");
}

void IOWindowRoles::UseForInput() {
  if (!Interactive() || !current_ || current_ == input_) return;
  const bool hadInput = input_ != nullptr;
  if (input_) ReleaseInputRole(*input_);
  MakeCurrentWindowInput();
  // The menus are marked stale only when there was no input window before, not when the role moves
  // between windows.
  if (!hadInput) current_->SetMenusStale();
}

void IOWindowRoles::UseForOutput() {
  if (!Interactive() || !current_ || current_ == output_) return;
  SetOutputWindow(current_);
}

void IOWindowRoles::SplitIOWindows(int arrangement) {
  if (!input_) MakeCurrentWindowInput();
  if (!input_) return;
  // An "io" window gives up its output half here, so the next step makes a second window to split
  // with.
  if (output_ == input_) {
    output_ = nullptr;
    RetitleIOWindow(*input_);
  }
  if (!output_) {
    ProgramTextDocument* window = application_.MakeProgramWindow();
    if (!window) return;
    // Made as the output window, it takes no input role when it opens.
    output_ = window;
    window->InitNew();
    RetitleIOWindow(*window);
  }
  arrangement_ = arrangement == kStacked ? kStacked : kSideBySide;
  ArrangeIOWindow(*input_, kInputCell);
  ArrangeIOWindow(*output_, kOutputCell);
  output_->Activate();
  // Activated last, so the input window ends up as the active one.
  input_->Activate();
}

bool IOWindowRoles::ToggleLocalMode(ProgramTextDocument& window) {
  if (&window != input_ && !window.SelfContained()) return false;
  window.SetReady(window.Ready() ? 0 : 1);
  // Ready is read again after the flip: a ready window becomes a local-edit one and the other way
  // round.
  window.SetInputRole(window.Ready() ? ProgramTextDocument::kInputReady : ProgramTextDocument::kInputLocalEdit);
  RefreshToolbar(window);
  return true;
}

void IOWindowRoles::ArrangeIOWindow(ProgramTextDocument& window, int cell) {
  // The cell is the column of a 2 by 1 grid side by side, and the row of a 1 by 2 grid when
  // stacked.
  if (arrangement_ == kSideBySide) PlaceDocumentInGrid(window, cell, 0, 2, 1);
  else PlaceDocumentInGrid(window, 0, cell, 1, 2);
}

void IOWindowRoles::OnWindowOpened(ProgramTextDocument& window) {
  if (window.SelfContained()) {
    window.SetInputRole(ProgramTextDocument::kInputReady);
    window.SetReady(1);
    return;
  }
  if (window.UnitWindow() || !Interactive()) return;
  // The first ordinary window of a session becomes input and, if there is no output window, output
  // as well. Later ones get no input role.
  if (!input_) {
    input_ = &window;
    window.SetInputRole(window.Ready() ? ProgramTextDocument::kInputReady : ProgramTextDocument::kInputLocalEdit);
    if (output_ && output_ != &window) ArrangeIOWindow(window, kInputCell);
  }
  if (!output_) output_ = &window;
  if (input_ != &window) window.SetInputRole(ProgramTextDocument::kNoInputRole);
  RetitleIOWindow(window);
}

void IOWindowRoles::OnWindowClosing(ProgramTextDocument& window) {
  application_.HandOff().ForgetWindow(window);
  if (current_ == &window) current_ = nullptr;
  if (window.SelfContained()) {
    // The run's pointers fall back to the ordinary input and output windows, and the session is
    // not reset, as this window held neither role.
    if (running_ == &window) running_ = input_;
    if (target_ == &window) target_ = output_;
    return;
  }
  if (running_ == &window) running_ = nullptr;
  if (target_ == &window) target_ = nullptr;
  if (input_ == &window) {
    input_ = nullptr;
    window.SetInputRole(ProgramTextDocument::kNoInputRole);
    application_.HandOff().Drop();
    ResetSession(0);
  }
  // This follows the input step on purpose: when an "io" window closes, input_ is already null, so
  // output_ becomes null and does not keep pointing at the closing window.
  if (output_ == &window) {
    output_ = input_;
    if (input_) RetitleIOWindow(*input_);
  }
}
