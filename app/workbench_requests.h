#pragma once
// The window requests of the workbench: the program's, with program files
// opened (from the recent files) in the program's own text windows, or run
// in batch mode.
#include "app/program_window_requests.h"

class ZOLTAppl;

class WorkbenchRequests : public ProgramWindowRequests {
 public:
  explicit WorkbenchRequests(ZOLTAppl& application);

  bool OpenProgramWindow(const std::string& path) override;

 private:
  ZOLTAppl& application_;
};
