#include "app/workbench_requests.h"

#include "app/zolt_application.h"
#include "gui/framework/file_types.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"

WorkbenchRequests::WorkbenchRequests(ZOLTAppl& application)
    : ProgramWindowRequests(application), application_(application) {}

bool WorkbenchRequests::OpenProgramWindow(const std::string& path) {
  bool opened = false;
  platform::GuiCalls::Instance().Call([&] {
    // In batch mode the program runs instead, or its failed open is told
    // there: either way nothing more is to be said.
    const bool batch = !RunState().interactiveFlag;
    opened = application_.OpenDocumentFile(path, filetype::kProgramFiles, 1) != 0 || batch;
  });
  return opened;
}
