#pragma once
// The main program's application object: the windowed application with
// the program's title, command line and menu states.
#include <atomic>
#include <string>
#include <vector>

#include "app/ecommand.h"
#include "app/input_hand_off.h"
#include "app/io_window_roles.h"
#include "gui/framework/windowed_application.h"

class EThread;
class ProgramTextDocument;

class ZOLTAppl : public EWindowedApplication {
 public:
  ZOLTAppl();
  // Keeps the command line.
  int Start(const std::vector<std::string>& words);
  ECommand& Command() { return command_; }
  // Every menu refresh recomputes every state: the document-dependent
  // ones, the active window's, the check marks and the report popup (a
  // bar set again by the recent lists or the user menus comes back as
  // plain data).
  void OnInitMenu() override;
  // Every menu command: HandleSpecialCommand (Batch Mode, the user menus,
  // then the framework's own), the program's commands, the report
  // history's entries, and the framework once more. 1 when handled.
  int DoCommand(int id) override;
  // The menu states of the program: with documents or without them (every
  // item of the Edit, Window, View, Data/Graphics, Statistics and Time
  // Series menus greyed then, the current text window none), the items the
  // active window does not set, and the interpreter's (the wizards while
  // the input window is ready, Paste AND Execute with its check). An item
  // whose command is not part of the program stays grey.
  void SetDocumentMenuState(int hasDocuments) override;
  void UpdateMenuStates() override;
  const MenuCommands& Commands() const override;
  void UpdateInterpreterMenuStates();
  // File/Open...: "File to Open" on program, source, text, data and graph
  // files; the file opens as OpenDocumentFile opens it by the type chosen
  // (any type not a text or graph one as a data file). 1 when a window
  // opened; Cancel does nothing.
  int OpenFileWithDialog();
  // A recent file opened by its type, then put at the top of the list.
  void OpenRecent(const std::string& path, int type) override;
  // Data/Graphics/Create Series (Data Editor): the data editor on a new
  // numbered series, active.
  void NewSeriesEditor();
  // Opens the file in a window by its type (text and program files in an
  // editor, native data files in a data-file window); 1 when a window
  // opened. With activate the window comes to the
  // front and the file goes to the top of the recent files.
  int OpenDocumentFile(const std::string& path, int type, int activate);
  // Files dropped on the frame open as the Open command would by their
  // extension (an unknown one as a program file).
  void DropFiles(const std::vector<std::string>& files) override;
  // The files named on the command line, each in its window, the first
  // one in front; they take the place of the session's new input window
  // (the NEWWIND setting is off for the rest of the run).
  void OpenCommandLineFiles(const std::vector<std::string>& files);
  // A new empty editor, active.
  void NewTextWindow();
  // The feed under the URLNEWS setting; none while it is empty.
  std::string GetNewsFeedURL() const override;

  // Start-up and the modes.
  //
  // File/Batch Mode (outside a batch run): the worker stops, the language
  // state is reset, the message loop is asked to return and the mode
  // flips; the command ends with an interrupt. The user menus' items
  // (30001 to 31000); any other id goes to the framework. 1 when handled.
  int HandleSpecialCommand(int id);
  // The message loop returns while the quit flag (the interpreter's stop
  // flag) is set.
  int RunFinished() override;
  // A modified DEDIT file is saved when the user says so; the recent lists
  // and the settings written on exit are written.
  void ShutDown() override;
  bool HasShutDown() const { return shutDown_; }
  // Help/About: the box naming the product and its version.
  void ShowAbout() override;
  // Batch mode: the program file runs to its output file beside it, on
  // this thread; then the quit flag is cleared.
  void RunBatchFileHere(const std::string& path);

  // Interactive execution. GUI thread unless said otherwise.
  //
  // Enter or Execute in the window (and Paste AND Execute): the caret's
  // line, or the lines of the selection, copied with their positions, are
  // handed to the interpreter; the window becomes the running window and
  // its output target opens its "Output" step. 1 when handled (also when
  // refused: with a beep because lines are still being fed, with a message
  // naming what the program waits for while it waits), 0 when the window
  // may not run lines here (batch mode, neither the input window nor a
  // scratch window).
  int ExecuteInputLines(ProgramTextDocument& window);
  // Lines are queued or being fed (Execute then asks for a break).
  bool LinesQueued() const { return handOff_.Feeding(); }
  IOWindowRoles& Roles() { return roles_; }
  // Wizards write into the input window.
  ETextDocument* InputTextWindow() override;
  ETextDocument* OutputTextWindow() override;
  // The new-project wizard's window: a new program window, active, the
  // input window, the I/O windows split side by side.
  ETextDocument* OpenProjectWindow() override;
  InputHandOff& HandOff() { return handOff_; }
  // A new program window, not yet shown (the program editor's window).
  virtual ProgramTextDocument* MakeProgramWindow();

  // The interpreter's worker: started by Run for every interactive
  // session; stopped (Batch Mode, exit) by asking the interpreter to stop
  // and breaking what it computes, the GUI thread serving its calls until
  // it has ended.
  void StartWorker() override;
  void StopWorker() override;
  EThread* Worker() const { return worker_; }
  // On the GUI thread while a worker runs, an interrupt only flags the
  // worker, which stops at its next yield; elsewhere it is thrown.
  void RaiseInterrupt(int code) override;
  // HALT and the end of the keyboard's input quit from the worker: the
  // windows close on the GUI thread once the lines fed have run.
  int Quit() override;
  // The Execute button while lines are fed: the break hook is asked and a
  // yes breaks the running line; the hook's answer.
  int RequestBreak();
  // File/Exit while lines run: the worker stops as Batch Mode stops it and
  // the quit goes on, asking about unsaved windows; a quit cancelled there
  // goes on with the session and a new worker.
  void ExitDuringRun();
  // Edit/Show Last Error: the last run stopped on an error in a window
  // still open; the caret goes to the start of the line that ran.
  bool HasLastError() const { return handOff_.LastErrorWindow() != nullptr; }
  void ShowLastError();
  // File/Clear Memory and the toolbar button: a fresh language state.
  void ClearMemory();
  // Clear Memory is carried out: interactive, no lines fed, no program
  // running or waiting (which still uses what the reset releases).
  bool MemoryClearable() const;
  // A window opened while lines run comes to the front when they have run
  // (at once when nothing runs).
  void ActivateWhenRunEnds(EDocument* window);

 private:
  // The lines fed have run and nothing more is queued: pending output is
  // written, the windows go idle (worker thread, the GUI doing the work).
  void EndOfRun();

  ECommand command_;
  bool shutDown_ = false;
  IOWindowRoles roles_{*this};
  InputHandOff handOff_;
  EThread* worker_ = nullptr;
  EDocument* activateAtRunEnd_ = nullptr;
  std::atomic<bool> quitAtRunEnd_{false};
};

// The program's application object (none before it is made).
ZOLTAppl* TheApplication();
