// zoltv9_pro: the workbench's main program.
#include <csignal>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/zolt_application.h"

int main(int argc, char** argv) {
  // A write beyond a file-size limit then fails, and is reported as a
  // failed write (error 1811), instead of killing the program unannounced.
  std::signal(SIGXFSZ, SIG_IGN);
  // Opens no window: batch runs never load the window module.
  ZOLTAppl application;
  std::vector<std::string> words(argv + 1, argv + argc);
  application.Start(words);
  return RunProgram(words);
}
