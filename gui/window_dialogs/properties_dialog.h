#pragma once
// "File/Window Properties": a window's name, description and the full path
// of its file, shown read-only.
#include <string>

#include "gui/framework/dialog.h"

class PropertiesDialogClass : public EDialog {
 public:
  static constexpr int kControls = 7;
  static constexpr int kName = 3, kDescription = 5, kPathLabel = 6, kPath = 7;

  // A null path hides the path's line.
  PropertiesDialogClass(WindowHost& host, const char* name, const char* description, const char* fullPath);
  static platform::DialogTemplate Template();

  void InitDialog() override;

 private:
  std::string name_, description_, path_;
  bool hasPath_;
};

int RunPropertiesDialog(WindowHost& host, const char* name, const char* description, const char* fullPath);
