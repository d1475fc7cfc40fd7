// zoltdatav9: the data-file manager.
#include <csignal>
#include <string>
#include <vector>

#include "datamanager/data_manager_startup.h"
#include "datamanager/zolt_data_appl.h"

int main(int argc, char** argv) {
  // A write beyond a file-size limit then fails and is reported, instead
  // of killing the program unannounced.
  std::signal(SIGXFSZ, SIG_IGN);
  ZOLTDataAppl application;
  const std::vector<std::string> words(argv + 1, argv + argc);
  return RunDataManager(application, words);
}
