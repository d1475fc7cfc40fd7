#pragma once
// Runs the built zoltv9_pro in batch mode on a program written into a
// private folder, so tests can compare what a program prints or writes
// with an independent tool (python3 with numpy/scipy, see oracle.h).
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct ProgramResult {
  int status = -1;     // exit status of zoltv9_pro
  std::string output;  // the program's output file
  std::string errors;  // standard error
};

class ProgramFolder {
 public:
  // Writes `text` as `name` in the folder and runs it in batch mode there.
  ProgramResult Run(const std::string& text, const std::string& name = "program.zpf");
  // Writes a fixture beside the program; returns its path.
  std::string Write(const std::string& name, const std::string& contents) const { return dir_.Write(name, contents); }
  std::string Read(const std::string& name) const { return ReadFile(dir_.path() + "/" + name); }
  const std::string& path() const { return dir_.path(); }
  // Later runs get at most this much address space (ulimit -v, in
  // kilobytes), as a machine with that much memory would; 0 lifts it.
  void LimitMemory(long kilobytes) { memoryLimit_ = kilobytes; }

 private:
  TempDir dir_;
  long memoryLimit_ = 0;
};

// Starts zoltv9_pro in batch mode on `program` in the folder as a process
// of its own, as a shell would (SIGXFSZ ending the process unless the
// program ignores it), with its standard error discarded and its files
// limited to `fileBytes` (ulimit -f). The child's id, or -1.
int StartProgram(const ProgramFolder& folder, const std::string& program, unsigned long long fileBytes);

// Numbers printed on the output lines that start with `tag` (after leading
// blanks), in order: a program prints `DISPLAY "tag" x y` and the test
// reads x and y back. "NA" reads as a NaN.
std::vector<double> TaggedNumbers(const std::string& output, const std::string& tag);
// The numbers of each tag's lines in turn, one vector.
std::vector<double> TaggedNumbers(const std::string& output, std::initializer_list<const char*> tags);

// The largest resident memory, in megabytes, that any program this
// process ran and waited for has taken.
long ChildrenPeakMegabytes();

// Runs a python3 script in the folder (numpy imported as np) and returns
// the numbers it prints, in order.
std::vector<double> PythonInFolder(const ProgramFolder& folder, const std::string& script);

}  // namespace testsupport
