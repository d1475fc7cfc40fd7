#pragma once
// The main program's application object: the windowed application with
// the program's title, command line and menu states.
#include <string>
#include <vector>

#include "app/ecommand.h"
#include "gui/windowed_application.h"

class ZOLTAppl : public EWindowedApplication {
 public:
  ZOLTAppl();
  // Keeps the command line.
  int Start(const std::vector<std::string>& words);
  ECommand& Command() { return command_; }
  // Greys the commands that cannot run yet.
  void OnInitMenu() override;
  // File/New/Editor/Text Window: a new empty editor.
  int DoCommand(int id) override;
  // Opens the file in a window by its type (text and program files in an
  // editor); 1 when a window opened. With activate the window comes to the
  // front and the file goes to the top of the recent files.
  int OpenDocumentFile(const std::string& path, int type, int activate);
  // Files dropped on the frame open as the Open command would by their
  // extension (an unknown one as a program file).
  void DropFiles(const std::vector<std::string>& files) override;
  // The files named on the command line, each in its window, the first
  // one in front; none: one empty editor when the NEWWIND setting asks.
  void OpenCommandLineFiles(const std::vector<std::string>& files);
  // A new empty editor, active.
  void NewTextWindow();
  // The feed under the URLNEWS setting; none while it is empty.
  std::string GetNewsFeedURL() const override;

 private:
  ECommand command_;
};
