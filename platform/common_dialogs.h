#pragma once
// The system's common dialogs as the framework asks for them: Open (one
// file or several) and Save As with a list of file types, a folder
// chooser, the font chooser, the print dialog and page setup. Each runs
// modally on the GUI thread (a worker reaches it through a blocking call)
// and answers either "cancelled" or the choice.
#include <functional>
#include <string>
#include <vector>

#include "platform/printing.h"
#include "platform/window_system.h"

namespace platform {

// One entry of a dialog's type list: the text shown, the patterns it
// lists ("*.ZPF;*.PRG"; empty or "*.*" lists every file) and the extension
// (without the dot) a typed name without one gets while it is chosen.
// Patterns match names in any letter case.
struct FileFilter {
  std::string description;
  std::string patterns;
  std::string extension;
};

struct FileDialogRequest {
  enum Kind { kOpen, kOpenSeveral, kSave } kind = kOpen;
  WindowId owner = kNoWindow;
  std::string title;
  std::string folder;  // where the dialog starts; empty: the current folder
  std::string name;    // the file name shown at the start
  std::vector<FileFilter> filters;
  int filterIndex = 0;           // the type chosen at the start (from 0)
  std::string defaultExtension;  // until another type is chosen
  bool askOverwrite = true;      // Save: asks before an existing file is replaced
  // Called when the user presses OK with the full path(s) and the type
  // chosen; false keeps the dialog open (it may show a box first). What it
  // throws ends the dialog as cancelled and is rethrown by the run.
  std::function<bool(const std::vector<std::string>& paths, int filterIndex)> check;
  // F1 in the dialog: its help page (none: F1 does nothing).
  std::function<void()> help;
};

struct FileDialogAnswer {
  bool cancelled = true;
  std::vector<std::string> paths;  // full paths; several only for kOpenSeveral
  int filterIndex = 0;             // the type chosen at the end
};

struct FolderDialogRequest {
  WindowId owner = kNoWindow;
  std::string title;
  std::string folder;  // where it starts
};

struct FolderDialogAnswer {
  bool cancelled = true;
  std::string folder;
};

// A font as the framework names it: a face such as "Courier New" (the
// back end maps it to an installed family), the size in points, the
// weight on the 100-900 scale (400 normal, 700 bold) and italic.
struct FontChoice {
  std::string face;
  double points = 10;
  int weight = 400;
  bool italic = false;
  bool operator==(const FontChoice&) const = default;
};

struct FontDialogRequest {
  WindowId owner = kNoWindow;
  FontChoice font;
  bool fixedPitchOnly = false;  // only fonts whose characters are all as wide
};

struct FontDialogAnswer {
  bool cancelled = true;
  FontChoice font;
};

struct PrintDialogRequest {
  WindowId owner = kNoWindow;
  PrinterSettings settings;     // the printer and choices shown at the start
  bool offerPageRange = false;  // pages from minPage to maxPage may be chosen
  int minPage = 1, maxPage = 9999;
  bool offerSelection = false;  // "selection" may be chosen
};

struct PrintDialogAnswer {
  bool cancelled = true;
  PrinterSettings settings;  // printer, copies, collation, page range, selection, page
};

struct PageSetupRequest {
  WindowId owner = kNoWindow;
  PrinterSettings settings;
};

struct PageSetupAnswer {
  bool cancelled = true;
  PageSettings page;
};

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  virtual FileDialogAnswer ChooseFile(const FileDialogRequest& request) = 0;
  virtual FolderDialogAnswer ChooseFolder(const FolderDialogRequest& request) = 0;
  virtual FontDialogAnswer ChooseFont(const FontDialogRequest& request) = 0;
  virtual PrintDialogAnswer ChoosePrinter(const PrintDialogRequest& request) = 0;
  virtual PageSetupAnswer PageSetup(const PageSetupRequest& request) = 0;
};

}  // namespace platform
