#pragma once
// The window requests of the workbench: the windowed ones, with program
// files opened (from the recent files) in the program's own text windows,
// or run in batch mode.
#include "gui/windowed_requests.h"

class ZOLTAppl;

class WorkbenchRequests : public WindowedRequests {
 public:
  explicit WorkbenchRequests(ZOLTAppl& application);

  bool OpenProgramWindow(const std::string& path) override;

 private:
  ZOLTAppl& application_;
};
