// zoltv9_pro: the workbench's main program.
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/app/eapplication.h"

int main(int argc, char** argv) {
  EApplication application;
  std::vector<std::string> words(argv + 1, argv + argc);
  return RunProgram(words);
}
