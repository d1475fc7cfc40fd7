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
  static constexpr int kControls = 44;
  static constexpr int kHelpContext = 1070;
  // Controls by page.
  static constexpr int kHelpButton = 3, kTabs = 5;
  static constexpr int kNewInputWindow = 6, kNewOutputWindow = 7, kSeriesWindow = 8, kBufferOutput = 9,
                       kEditorFont = 10, kEditorFontText = 11, kIndenting = 13, kCommentLength = 15;
  static constexpr int kDefaultDirectory = 17, kBrowseDefault = 18, kProcedureDirectories = 20,
                       kChangeDirectories = 21, kProcedureLibrary = 23, kBrowseLibrary = 24, kVornDirectory = 26,
                       kBrowseVorn = 27, kBatchExtension = 29;
  static constexpr int kLabelFonts = 31, kChangeLabelFont = 32, kOneGraphWindow = 33;
  static constexpr int kFredKey = 35, kHaverDatabase = 37, kBrowseHaver = 38, kCrspDatabase = 40, kBrowseCrsp = 41,
                       kCitibaseDirectory = 43, kBrowseCitibase = 44;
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
