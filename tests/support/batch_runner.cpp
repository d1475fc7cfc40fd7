// zoltv9_pro's batch mode alone, linked from the batch runner's library and
// the libraries below gui/: it stops linking when a batch run comes to
// need a window's code.
#include <csignal>
#include <string>
#include <vector>

#include "app/batch/startup.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  return RunBatch(std::vector<std::string>(argv + 1, argv + argc));
}
