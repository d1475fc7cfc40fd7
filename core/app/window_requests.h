#pragma once
// The one way code below the windows asks for them: report and graph
// windows, questions, pick lists, the MENU choice, progress, the
// interpreter's keyboard input and windows opened on a file. Batch runs
// are served by BatchRequests (core/app/batch_requests.h); the workbench
// installs its windowed requests while its frame exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SPREADREPORT;
struct MatrixWindowRequest;

// What a graph window shows once its graph is finished; the graphics
// layer's picture holder is one.
class GraphWindowContent {
 public:
  virtual ~GraphWindowContent() = default;
};

// One item of a pick list: its text (at most 251 characters) and value.
struct SelectItem {
  char text[252];
  std::int32_t value;
};

class WindowRequests {
 public:
  virtual ~WindowRequests() = default;

  // A report window showing its own copy of the report under the title;
  // false when no window shows it (the caller prints it instead).
  virtual bool OpenReportWindow(const SPREADREPORT& report, const std::string& title) = 0;
  // A graph window for a graph being built; its number, or 0 when no
  // window is made.
  virtual int OpenGraphWindow(const std::string& title, double width, double height) = 0;
  // The graph of window number `window` is finished: the window takes the
  // content and shows it. No content: the graph was given up and its
  // window goes. Without a window the content goes.
  virtual void FinishGraphWindow(int window, std::unique_ptr<GraphWindowContent> content) = 0;

  // The alert box; returns 1.
  virtual int Alert(const char* text) = 0;
  // Yes/No, 1 for Yes; No is the default unless defaultYes.
  virtual int AskYesNo(const char* text, int defaultYes) = 0;
  virtual int AskOkCancel(const char* text) = 0;     // 1 for OK
  virtual int AskYesNoCancel(const char* text) = 0;  // 1 Yes, 0 No, -1 Cancel
  // A file for the named unit: above 0 with the path in pathBuffer, 0
  // cancelled, -1 failure.
  virtual int AskFile(const char* name, char* pathBuffer, int pathBufferSize, int flags, int formatCode) = 0;
  // The QUERY box (RunUserQuery): 1 on OK, 0 on Cancel.
  virtual int RunUserQuery(const char* prompt, const char* initialText, int offerCurrent) = 0;
  // The SELECT pick list: on OK the chosen value in *choice, or, when
  // `chosen` is given (several may be picked), the values chosen into it.
  // 1 on OK, 0 on Cancel.
  virtual int PickFromList(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                           std::vector<std::int32_t>* chosen) = 0;
  // The choice dialog of a MENU block: begun with its title, one item per
  // CHOICE, run (the chosen item's number, 0 for none), forgotten when the
  // interpreter state is reset.
  virtual void BeginChoiceMenu(const char* title) = 0;
  virtual void AddChoiceMenuItem(const char* text) = 0;
  virtual int RunChoiceMenu(int wait) = 0;
  virtual void ResetChoiceMenu() = 0;

  // The progress box: a level opened with its text, its range, steps, a
  // second text line, the level closed (the depth left), every level
  // closed, the indeterminate bar on and off.
  virtual void ProgressBegin(const char* text) = 0;
  virtual void ProgressRange(double low, double high) = 0;
  virtual void ProgressStep(double value) = 0;
  virtual void ProgressText(const char* text) = 0;
  virtual int ProgressEnd() = 0;
  virtual void ProgressReset() = 0;
  virtual void ProgressMarquee() = 0;
  virtual void ProgressMarqueeStop() = 0;
  virtual void ShowBusyCursor(int busy) = 0;

  // The next line the person gives the interpreter (without its newline);
  // false at the end of input.
  virtual bool ReadInputLine(std::string& line) = 0;
  // A program (or text) window, or a data-file window, on the file; false
  // when none was opened.
  virtual bool OpenProgramWindow(const std::string& path) = 0;
  virtual bool OpenDataWindow(const std::string& path) = 0;
  // A matrix window for the request (core/app/matrix_window.h), made
  // before the call returns; false when none was made, in which case a
  // picking window's result is written as if it had closed at once.
  virtual bool OpenMatrixWindow(const MatrixWindowRequest& request) = 0;

  // The global names changed: the windows that list them rebuild after
  // the command. Nothing to tell without windows.
  virtual void VariablesChanged() {}
  // A series was made or released: the windows that list the series
  // rebuild after the command. Nothing to tell without windows.
  virtual void SeriesChanged() {}
  // The numbers of the series selected in the series window, in list
  // order; none without that window.
  virtual std::vector<std::int32_t> SelectedSeries() { return {}; }
  // OPEN with the window option: the unit writes into a new text window
  // titled by the path; false without windows (the unit then writes the
  // file).
  virtual bool OpenUnitWindow(const std::string& unitName, const std::string& path) { return false; }
  // The report history has a new entry: the menu that lists it is
  // rebuilt. Nothing to tell without windows.
  virtual void ReportHistoryChanged() {}
};

// The requests in force: an override (core/app/requests_override.h), else
// the installed ones, else the batch requests.
WindowRequests& Requests();
// Installs requests (null: back to the batch requests). The caller keeps
// them alive while installed.
void InstallWindowRequests(WindowRequests* requests);
