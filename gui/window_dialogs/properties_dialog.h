#pragma once
// "File/Window Properties": a window's name, description and the full path
// of its file, shown read-only.
#include <string>

#include "gui/framework/dialog.h"

class PropertiesDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK is platform::kOkId;
  // the name's label has no number).
  enum Control : int {
    kName = 3,
    kDescriptionLabel = 4,
    kDescription = 5,
    kPathLabel = 6,
    kPath = 7,
    kControls = kPath
  };

  // A null path hides the path's line.
  PropertiesDialogClass(WindowHost& host, const char* name, const char* description, const char* fullPath);
  static platform::DialogTemplate Template();

  void InitDialog() override;

 private:
  std::string name_, description_, path_;
  bool hasPath_;
};

int RunPropertiesDialog(WindowHost& host, const char* name, const char* description, const char* fullPath);
