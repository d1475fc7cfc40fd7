// zoltv9_pro: the workbench's main program.
#include <csignal>
#include <string>
#include <vector>

#include "app/batch/startup.h"
#include "app/interactive_run.h"
#include "app/zolt_application.h"

int main(int argc, char** argv) {
  // A write beyond a file-size limit then fails, and is reported as a
  // failed write (error 1811), instead of killing the program unannounced.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> words(argv + 1, argv + argc);
  // A batch run makes no windowed application: it never loads the window
  // module and needs nothing of the windows' code.
  if (IsBatchCommandLine(words)) return RunBatch(words);
  ZOLTAppl application;
  application.Start(words);
  return RunWorkbench(application, words);
}
