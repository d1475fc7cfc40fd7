#pragma once
// The dialog of Find in Files, "Find in Files": the text (the find
// history of the text windows as its list), case and regular expressions,
// the folder with Browse and subfolders, the four file types. It starts
// from the remembered settings and stores them on OK.
#include <string>
#include <vector>

#include "app/online/find_in_files_settings.h"
#include "gui/framework/dialog.h"

// Control numbers of "FileExamplesDialog".
enum FileExamplesControl : int {
  kExamplesTextLabel = 3,
  kExamplesTextCombo = 4,
  kExamplesCaseBox = 5,
  kExamplesRegexBox = 6,
  kExamplesFolderLabel = 7,
  kExamplesFolderEdit = 8,
  kExamplesBrowse = 9,
  kExamplesSubfoldersBox = 10,
  kExamplesTypesGroup = 11,
  kExamplesZpfBox = 12,
  kExamplesSrcBox = 13,
  kExamplesPrgBox = 14,
  kExamplesTxtBox = 15,
  kExamplesControls = kExamplesTxtBox,
};

// The longest text to find and folder the dialog takes.
inline constexpr int kExamplesTextLimit = 255;

platform::DialogTemplate FileExamplesTemplate();

class FileExamplesClass : public EDialog {
 public:
  // The procedure folders: the first is the folder offered when none was
  // remembered.
  FileExamplesClass(WindowHost& host, std::vector<std::string> procedureFolders);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  // A regular expression that does not compile: the engine's reason, the
  // text to find focused, the dialog kept.
  int Validate() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  std::string Text(int control);
  std::vector<std::string> procedureFolders_;
};
