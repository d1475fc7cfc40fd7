#pragma once
// The program's text window: the editor of programs and the window through
// which the user talks to the interpreter. In Ready mode Enter runs the
// caret's line or the selection (when the window is the input window or a
// scratch window); in Local Edit mode Enter edits, and asks before it
// replaces a selection. Ctrl+L swaps the modes. The window carries the
// program buttons of the text toolbar (Execute, the mode, Use for Input
// and Output, Split I/O Windows, Clear Memory), a context menu, and the
// Edit and Window menu states of program windows.
#include <vector>

#include "app/program_text_document.h"

class ZOLTAppl;

class ZOLTTextDocument : public ProgramTextDocument {
 public:
  // The program buttons of the text toolbar.
  static constexpr int kOpenButton = 1;
  static constexpr int kExecuteButton = 9;
  static constexpr int kModeButton = 10;
  static constexpr int kUseForInputButton = 11;
  static constexpr int kUseForOutputButton = 12;
  static constexpr int kSplitSideBySideButton = 13;
  static constexpr int kSplitStackedButton = 14;
  static constexpr int kClearMemoryButton = 15;
  static constexpr int kPasteFunctionButton = 16;
  // Keys OnEditKey acts on: Enter, and the character of Ctrl+L.
  static constexpr int kEnterKey = 13;
  static constexpr int kModeKey = 12;

  // selfContained: a scratch window (ZOLTScratchDocument).
  explicit ZOLTTextDocument(ZOLTAppl& application, int selfContained = 0);

  // Program, source and text files.
  std::vector<int> GetEditorSettings() override;
  int ToolbarHook(int button) override;
  void UpdateToolbarState() override;
  void SetRunState(int state) override;
  int OnEditKey(int key, int isKeyDown) override;
  // The roles, then the file's folder goes to the top of the recent
  // folders; the input window's becomes the file dialogs' folder too.
  void OnOpened() override;
  int ShowContextMenu(int x, int y) override;
  int GetHelpTopic(int* context, const char** topic) override;
  void UpdateApplicationMenus() override;
  const char* GetDefaultNameFormat() override { return "noname%02d.txt"; }

  // Enter and Execute run lines here: the program is interactive and the
  // window is the input window or a scratch window (lines entered while
  // the program waits for the user are refused with a message).
  bool MayRunLines();
  // A marker is set in the window.
  bool HasMarker();

 protected:
  ZOLTAppl& Application() { return application_; }

 private:
  // The answer to the Local Edit question, for the character that follows
  // the key: 1 swallows the Enter.
  int swallowLocalEnter_ = 0;
  // Enter's key-down ran the lines: its character only goes.
  int enterRanOnKeyDown_ = 0;
  ZOLTAppl& application_;
};

// The question Enter asks in Local Edit mode before it replaces a selection.
inline constexpr const char* kLocalEditQuestion =
    "Note: window is in local mode. This will delete text.\nIs that what you want?";
