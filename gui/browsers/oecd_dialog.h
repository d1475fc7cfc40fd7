#pragma once
// The dialog of the OECD MEI download, "OECD MEI Download": the folder the
// files go to, with Browse, and a note on how long it takes. It starts from
// the folder it is given and writes it back on OK; a folder that is not an
// existing directory, or is longer than the dialog keeps, keeps it open.
#include <string>

#include "gui/framework/dialog.h"

// Control numbers of "OECDDialog".
enum OECDDialogControl : int {
  kOECDFolderLabel = 3,
  kOECDFolderEdit = 4,
  kOECDBrowse = 5,
  kOECDNote = 6,
  kOECDDialogControls = kOECDNote,
};

// The longest folder the dialog keeps.
inline constexpr int kOECDFolderLimit = 255;

platform::DialogTemplate OECDDialogTemplate();

class OECDDialogClass : public EDialog {
 public:
  OECDDialogClass(WindowHost& host, std::string& folder);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  std::string& folder_;
};
