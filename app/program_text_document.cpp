/*
 * Connects a text window to the roles the application keeps: opening, closing and activation are
 * reported there, and execution notices are answered here. Under a host that is not a ZOLTAppl the
 * role steps are skipped, while opening and closing still do the base class's work.
 */
#include "app/program_text_document.h"

#include "app/window_device.h"
#include "app/zolt_application.h"
#include "platform/gui_calls.h"

namespace {

ZOLTAppl* ProgramWindowApplication(WindowHost& host) { return dynamic_cast<ZOLTAppl*>(&host); }

}  // namespace

// EWindow and EDocument are virtual bases, so the most derived class constructs them and a class
// derived from this one must name them too.
ProgramTextDocument::ProgramTextDocument(WindowHost& host, int selfContained)
    : EWindow(host), EDocument(host), ETextDocument(host), selfContained_(selfContained ? 1 : 0) {
  if (selfContained_) inputRole_ = kInputReady;
}

void ProgramTextDocument::OnAppNotify(int code, int argument) {
  if (code == kFlushNotice) {
    FlushOutput(argument);
  } else if (code == kCloseReportsNotice && unitWindow_) {
    // Closed after the notice has gone round every window.
    platform::GuiCalls::Instance().PostToWindow(GetFrameWindow(), [this] { Close(); });
  }
  ETextDocument::OnAppNotify(code, argument);
}

void ProgramTextDocument::OnOpened() {
  ETextDocument::OnOpened();
  if (ZOLTAppl* application = ProgramWindowApplication(Host())) application->Roles().OnWindowOpened(*this);
}

void ProgramTextDocument::OnClosing() {
  ForgetUnitWindow(*this);
  if (ZOLTAppl* application = ProgramWindowApplication(Host())) application->Roles().OnWindowClosing(*this);
  ETextDocument::OnClosing();
}

void ProgramTextDocument::SetCurrentTextWindow(int current) {
  ZOLTAppl* application = ProgramWindowApplication(Host());
  if (!application) return;
  IOWindowRoles& roles = application->Roles();
  // Only the holder may clear the role, so a late call from the old window cannot wipe out a newer
  // claim.
  if (current) roles.SetCurrentTextWindow(this);
  else if (roles.CurrentTextWindow() == this) roles.SetCurrentTextWindow(nullptr);
}

int ProgramTextDocument::IsBusy() {
  if (ETextDocument::IsBusy()) return 1;
  ZOLTAppl* application = ProgramWindowApplication(Host());
  // Queued lines make only the window they run from busy.
  return application && application->LinesQueued() && application->Roles().RunningWindow() == this ? 1 : 0;
}
