// zoltv9_pro: the workbench's main program.
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/zolt_application.h"

int main(int argc, char** argv) {
  // Opens no window: batch runs never load the window module.
  ZOLTAppl application;
  std::vector<std::string> words(argv + 1, argv + argc);
  application.Start(words);
  return RunProgram(words);
}
