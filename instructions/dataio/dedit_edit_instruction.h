#pragma once
// EDI: series-editing windows on the series of the file open for editing.
// The windows belong to the workbench, which installs them here while its
// frame exists; a run without them checks the file and the names and
// opens nothing.
#include <string>

class Dedit;
struct InstructionDeclaration;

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

extern const InstructionDeclaration kEditDeclaration;
void ExecuteEDIT();
