#include "tests/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/support/oracle.h"

namespace testsupport {

ProgramResult ProgramFolder::Run(const std::string& text, const std::string& name) {
  dir_.Write(name, text);
  const std::string& d = dir_.path();
  const std::string limit = memoryLimit_ > 0 ? "ulimit -v " + std::to_string(memoryLimit_) + " && " : "";
  const std::string command = limit + "cd '" + d + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + d +
                              "/config' '" + BuildDir() + "/zoltv9_pro' -RUN '" + name + "' 2>'" + d +
                              "/stderr.txt'";
  const int raw = std::system(command.c_str());
  ProgramResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string::size_type dot = name.rfind('.');
  result.output = ReadFile(d + "/" + name.substr(0, dot) + ".out");
  result.errors = ReadFile(d + "/stderr.txt");
  return result;
}

int StartProgram(const ProgramFolder& folder, const std::string& program, unsigned long long fileBytes) {
  const std::string zolt = BuildDir() + "/zoltv9_pro";
  const pid_t child = fork();
  if (child != 0) return child;
  if (chdir(folder.path().c_str()) != 0) _exit(127);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0) dup2(quiet, 2);
  signal(SIGXFSZ, SIG_DFL);
  const rlimit limit{static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  execl(zolt.c_str(), zolt.c_str(), "-RUN", program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

long ChildrenPeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

std::vector<double> TaggedNumbers(const std::string& output, std::initializer_list<const char*> tags) {
  std::vector<double> numbers;
  for (const char* tag : tags) {
    const std::vector<double> part = TaggedNumbers(output, tag);
    numbers.insert(numbers.end(), part.begin(), part.end());
  }
  return numbers;
}

std::vector<double> TaggedNumbers(const std::string& output, const std::string& tag) {
  std::vector<double> numbers;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string::size_type start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, tag.size(), tag) != 0) continue;
    std::istringstream words(line.substr(start + tag.size()));
    std::string word;
    while (words >> word) {
      if (word == "NA") {
        numbers.push_back(std::nan(""));
        continue;
      }
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (end != word.c_str() && *end == '\0') numbers.push_back(v);
    }
  }
  return numbers;
}

std::vector<double> PythonInFolder(const ProgramFolder& folder, const std::string& script) {
  return ParseNumbers(RunPython("import os, numpy as np\nos.chdir('" + folder.path() + "')\n" + script));
}

}  // namespace testsupport
