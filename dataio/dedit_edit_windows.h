#pragma once
// The series-editing windows on the file open for editing. They belong to
// the workbench, which installs them here while its frame exists; a run
// without them has none to open or close.
#include <string>

class Dedit;

struct DeditEditWindows {
  // Asks for the series to edit: true with its name.
  bool (*askSeriesToEdit)(Dedit& dedit, std::string& name) = nullptr;
  // A window on the named series (offering to create one not on the
  // file); modal: the program waits until it is closed.
  void (*openSeriesEditWindow)(Dedit& dedit, const std::string& name, bool modal) = nullptr;
  // Closes every window on the file's series, unsaved edits dropped.
  void (*closeWindowsOf)(const Dedit& dedit) = nullptr;
};

// The windows in force; all null without a workbench.
DeditEditWindows& DeditWindows();
// Before the file goes (QUI, another DEDIT, a reset): its windows close.
void CloseDeditWindows(const Dedit& dedit);
