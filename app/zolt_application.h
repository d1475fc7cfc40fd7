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

 private:
  ECommand command_;
};
