/*
 * Launches the built zoltv9_pro with fork and exec and reads back what it leaves.
 * ProgramFolder::Run writes the program text, waits for the child and gathers its status, .out
 * file and standard error, while StartProgram returns at once and leaves the waiting to its
 * caller. The TaggedNumbers pair turns output text into values, which a test can compare with
 * those PythonInFolder gets from a script in the same folder.
 */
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

// The environment of a batch run: this process's, without a display and
// with settings from the folder's own configuration.
static std::vector<std::string> BatchEnvironment(const std::string& folder) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The inherited XDG_CONFIG_HOME is dropped too, so that the entry appended after the loop has
    // no duplicate.
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") || entry.starts_with("XDG_CONFIG_HOME="))
      continue;
    environment.push_back(entry);
  }
  environment.push_back("XDG_CONFIG_HOME=" + folder + "/config");
  return environment;
}

// Started straight from here, not through a shell and env(1): hundreds of
// tests run the program, and each process started costs some milliseconds.
ProgramResult ProgramFolder::Run(const std::string& text, const std::string& name) {
  dir_.Write(name, text);
  const std::string& d = dir_.path();
  const std::string zolt = BuildDir() + "/zoltv9_pro";
  const std::string errorsPath = d + "/stderr.txt";
  // Built before the fork; envp points into these strings, so the vector must stay unchanged and
  // alive until execve.
  const std::vector<std::string> environment = BatchEnvironment(d);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* const argv[] = {const_cast<char*>(zolt.c_str()), const_cast<char*>("-RUN"), const_cast<char*>(name.c_str()),
                        nullptr};
  // ulimit -v: the address space, in kilobytes.
  const rlimit memory{static_cast<rlim_t>(memoryLimit_) * 1024, static_cast<rlim_t>(memoryLimit_) * 1024};
  ProgramResult result;
  const pid_t child = fork();
  if (child == 0) {
    // _exit skips the exit handlers and unflushed stdio buffers the child copied from the test
    // process.
    if (chdir(d.c_str()) != 0) _exit(127);
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors < 0 || dup2(errors, 2) < 0) _exit(127);
    // Set in the child, so the test process keeps its own limit; a limit of 500000 becomes 500000
    // * 1024 = 512000000 bytes.
    if (memoryLimit_ > 0 && setrlimit(RLIMIT_AS, &memory) != 0) _exit(127);
    execve(zolt.c_str(), argv, envp.data());
    _exit(127);
  }
  int raw = 0;
  // If fork or waitpid fails, status keeps its initial -1; a child ended by SIGKILL (9) gives 137.
  if (child > 0 && waitpid(child, &raw, 0) == child) {
    // As a shell reports it: a process ended by a signal has 128 + its number.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  }
  // "program.zpf" leads to "program.out"; a name without a dot is kept whole, as substr accepts
  // npos as the length.
  const std::string::size_type dot = name.rfind('.');
  result.output = ReadFile(d + "/" + name.substr(0, dot) + ".out");
  result.errors = ReadFile(errorsPath);
  return result;
}

int StartProgram(const ProgramFolder& folder, const std::string& program, unsigned long long fileBytes) {
  const std::string zolt = BuildDir() + "/zoltv9_pro";
  const pid_t child = fork();
  // The parent leaves here with the child's id, or -1 after a failed fork; the rest runs in the
  // child alone.
  if (child != 0) return child;
  if (chdir(folder.path().c_str()) != 0) _exit(127);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0) dup2(quiet, 2);
  // An ignored signal stays ignored across exec, so the default action is restored before the
  // program starts.
  signal(SIGXFSZ, SIG_DFL);
  const rlimit limit{static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  execl(zolt.c_str(), zolt.c_str(), "-RUN", program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

long ChildrenPeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  // Linux gives ru_maxrss in kilobytes; the division rounds down.
  return usage.ru_maxrss / 1024;
}

std::vector<double> TaggedNumbers(const std::string& output, std::initializer_list<const char*> tags) {
  std::vector<double> numbers;
  for (const char* tag : tags) {
    // The tag converts to std::string, which selects the single-tag overload; results are thus
    // grouped by tag, not by line.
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
    // The tag is matched as a prefix: "RAN" also takes the line "RANGE 3" and yields 3.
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
      // Only words that strtod consumes whole count, so "12.5" is kept and "12:" is skipped.
      if (end != word.c_str() && *end == '\0') numbers.push_back(v);
    }
  }
  return numbers;
}

std::vector<double> PythonInFolder(const ProgramFolder& folder, const std::string& script) {
  return ParseNumbers(RunPython("import os, numpy as np\nos.chdir('" + folder.path() + "')\n" + script));
}

}  // namespace testsupport
