#pragma once
// The data manager's application object: the windowed application with
// the title "ZOLTData 9.20", whose windows are native data files and whose
// menus import, export, edit and graph their series. It never starts a
// worker: everything runs on the GUI thread.
#include <string>
#include <vector>

#include "gui/framework/windowed_application.h"
#include "platform/dialogs.h"

class ZOLTFileDocument;
struct TransferMenuItem;
class WindowHost;

class ZOLTDataAppl : public EWindowedApplication {
 public:
  ZOLTDataAppl();

  // ---- start-up (data_file_opening.cpp)
  // The command line as the process got it: every option ("-x", or "/x"
  // naming no path) is reported as unrecognizable; every other word is a
  // data file opened as given. The last window opened comes to the front.
  // Returns 0: start-up goes on to the message loop.
  int OpenStartupFiles(const std::vector<std::string>& words);
  // Opens the file in a new data window; 1 when it opened. The type is
  // accepted and ignored: every file is a native data file. A file that
  // cannot be opened leaves no window behind.
  int OpenDocumentFile(const std::string& path, int type, int activate);
  void DropFiles(const std::vector<std::string>& files) override;
  void OpenRecent(const std::string& path, int type) override;

  // ---- commands (data_commands.cpp)
  // Each command starts with an empty temporary pool.
  int DoCommand(int id) override;
  // Reads a file of the format into the current data window as one undo
  // step "Data import"; 0 when the file dialog was cancelled.
  int ImportFile(int code);
  // Writes the current window's selected series to a file of the item's
  // format (or of its other format, chosen by the file's type); 0 when a
  // question was cancelled, which leaves every file as it was.
  int ExportFile(const TransferMenuItem& item);
  void ShowAbout() override;
  static const char* GetHelpFileName() { return "zoltdatahelp.chm"; }

  // ---- menu states (data_menu_states.cpp)
  // Greys every Import, Export, Series and Graphics command but Set
  // Labels and Set Types.
  void UpdateMenuStates() override;
  // The state with or without windows, before the active window's rules.
  void SetDocumentMenuState(int hasDocuments) override;

  // The data window activated last; null when none is open.
  ZOLTFileDocument* CurrentDataWindow();

  // ---- Series commands on the current data window (series_commands.cpp);
  // each does nothing without a selection.
  // Opens every selected series in a series editor of its own; the last
  // one that opened comes forward (the data window when none did).
  static void EditSeries(ZOLTFileDocument& window);
  // Prints the selected series on the application printer after the
  // Print dialog; Cancel prints nothing.
  static void PrintSeries(ZOLTFileDocument& window);
  // Stacks the selected series, one block per series in list order, over
  // the periods the "Series-Form Panel" dialog chooses, as one undo step
  // "Form Panel". Series of another frequency: error 1838 before anything
  // changes.
  static void FormPanel(ZOLTFileDocument& window);

  // ---- graph commands, on the current data window (graph_commands.cpp)
  // "Data Transformations": the first selected series and four
  // transformations of it, each rescaled into a band of its own.
  static void ShowTransformations(ZOLTFileDocument& window);
  // Every selected series (the first 100) against the window's X series.
  static void ShowScatter(ZOLTFileDocument& window);
  // The first selected series becomes the window's X series.
  static void SetScatterX(ZOLTFileDocument& window);
  // The labels and types dialogs of the quick graphs; 1 for OK. They need
  // no data window.
  static int SetGraphLabels(WindowHost& host);
  static int SetGraphTypes(WindowHost& host);

  // File/New and File/Open: a new window, kept only when it opened.
  void NewDataWindow();
  void OpenDataWindowWithDialog();

  // The menu commands' rows (data_manager_menu.h).
  const MenuCommands& Commands() const override;
};

// The About box's template: the maker's box with this program's line.
platform::DialogTemplate AboutTemplate();
