/*
 * Connects the language's three window requests to the GUI through a host and a wait function that
 * installation sets and removal clears. Without a host or its window system, asking for a name
 * answers false and the other two requests do nothing.
 */
#include "gui/dedit/dedit_windows.h"

#include "dataio/dedit_edit_windows.h"
#include "gui/dedit/dedit_edit_document.h"
#include "gui/dedit/edit_series_dialog.h"
#include "gui/framework/document_manager.h"
#include "platform/gui_calls.h"

namespace {

WindowHost* deditHost = nullptr;
void (*deditEnterWait)() = nullptr;

bool AskDeditSeries(Dedit& dedit, std::string& name) {
  if (!deditHost || !deditHost->System()) return false;
  return AskSeriesToEdit(*deditHost, dedit, name);
}

void OpenDeditWindow(Dedit& dedit, const std::string& name, bool modal) {
  if (!deditHost || !deditHost->System()) return;
  // The lambda captures by reference, so it depends on Call returning only after it has run.
  platform::GuiCalls::Instance().Call(
      [&] { OpenSeriesEditWindow(*deditHost, dedit, name, modal, deditEnterWait); });
}

void CloseDeditFileWindows(const Dedit& dedit) {
  if (!deditHost || !deditHost->System()) return;
  platform::GuiCalls::Instance().Call([&] {
    // The notice carries just two integers, so the closing file is passed beside it, for the
    // broadcast's duration.
    ClosingDeditFile() = &dedit;
    deditHost->Documents().Broadcast(DeditEditDocument::kFileClosingNotice, 0);
    ClosingDeditFile() = nullptr;
  });
}

}  // namespace

void InstallDeditWindows(WindowHost& host, void (*enterWait)()) {
  deditHost = &host;
  deditEnterWait = enterWait;
  DeditWindows() = {AskDeditSeries, OpenDeditWindow, CloseDeditFileWindows};
}

void RemoveDeditWindows() {
  DeditWindows() = {};
  deditHost = nullptr;
  deditEnterWait = nullptr;
}
