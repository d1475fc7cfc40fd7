#pragma once
// "ZOLT Preferences": the program's settings on four pages (Editor,
// Directories, Graphics, Data Sources). OK applies them for this run and
// asks "Make Permanent?"; Yes writes them to the settings file.
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "platform/common_dialogs.h"
#include "wizards/graph_settings/graph_font_list.h"

class PreferencesClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId), page by page.
  enum Control : int {
    kHelpButton = 3,
    kButtonRule = 4,
    kTabs = 5,
    // Editor page
    kNewInputWindow = 6,
    kNewOutputWindow = 7,
    kSeriesWindow = 8,
    kBufferOutput = 9,
    kEditorFont = 10,
    kEditorFontText = 11,
    kIndentingLabel = 12,
    kIndenting = 13,
    kCommentLengthLabel = 14,
    kCommentLength = 15,
    // Directories page
    kDefaultDirectoryLabel = 16,
    kDefaultDirectory = 17,
    kBrowseDefault = 18,
    kProcedureDirectoriesLabel = 19,
    kProcedureDirectories = 20,
    kChangeDirectories = 21,
    kProcedureLibraryLabel = 22,
    kProcedureLibrary = 23,
    kBrowseLibrary = 24,
    kVornDirectoryLabel = 25,
    kVornDirectory = 26,
    kBrowseVorn = 27,
    kBatchExtensionLabel = 28,
    kBatchExtension = 29,
    // Graphics page
    kLabelFontsLabel = 30,
    kLabelFonts = 31,
    kChangeLabelFont = 32,
    kOneGraphWindow = 33,
    // Data Sources page
    kFredKeyLabel = 34,
    kFredKey = 35,
    kHaverDatabaseLabel = 36,
    kHaverDatabase = 37,
    kBrowseHaver = 38,
    kCrspDatabaseLabel = 39,
    kCrspDatabase = 40,
    kBrowseCrsp = 41,
    kCitibaseDirectoryLabel = 42,
    kCitibaseDirectory = 43,
    kBrowseCitibase = 44,
    kControls = kBrowseCitibase
  };
  // The bounds of the numbers.
  static constexpr int kMinimumIndent = 1, kMaximumIndent = 32767;
  static constexpr int kMinimumCommentWidth = 20, kMaximumCommentWidth = 200;
  // BATCH holds at most this many characters.
  static constexpr std::size_t kBatchExtensionLength = 12;

  explicit PreferencesClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  // The search-path dialog over the folders control 20 shows; 1 on OK
  // (control 20 then shows its result).
  int EditSearchPath();

 private:
  void FillSearchPathField();
  void ChooseFont();
  void BrowseFolderField(int n);
  void BrowseFileField(int n, const char* title, const std::vector<int>& types);

  std::vector<std::string> searchPath_;  // the dialog's copy until OK
  DialogTabSet tabs_;
  GraphFontSelectList labelFonts_;
  platform::FontChoice font_;
  bool newFont_ = false;
  int indent_ = 0, commentWidth_ = 0;
};

// The folders of the "Procedure Directories" text: one per line (CR, LF
// or CR LF), blanks, tabs and semicolons at a line's end cut, empty lines
// dropped.
std::vector<std::string> ParseSearchPathField(const std::string& text);
// Runs the dialog (File/Preferences...); 1 on OK.
int RunPreferencesDialog(WindowHost& host);
