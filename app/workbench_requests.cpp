#include "app/workbench_requests.h"

#include "app/zolt_application.h"
#include "gui/file_types.h"
#include "platform/gui_calls.h"

WorkbenchRequests::WorkbenchRequests(ZOLTAppl& application)
    : ProgramWindowRequests(application), application_(application) {}

bool WorkbenchRequests::OpenProgramWindow(const std::string& path) {
  bool opened = false;
  platform::GuiCalls::Instance().Call(
      [&] { opened = application_.OpenDocumentFile(path, filetype::kProgramFiles, 1) != 0; });
  return opened;
}
