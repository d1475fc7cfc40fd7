// Runs one program file in batch mode in a private copy of its folder and
// compares the output file with NAME.expected. The exit status must be 0,
// or the number in NAME.status when that file exists.
// Usage: program_file_case ZOLTV9_PRO FOLDER/NAME.zpf WORK
// One process of this kind per case (and the program itself): CTest runs
// some five hundred of them, where a start-up more costs a minute on CI.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The folder's files and subfolders, with their modification times, as a
// program may look at either.
void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
      fs::last_write_time(target, entry.last_write_time());
    }
  }
}

// Runs the program in `work` without a display and with its settings kept
// there; its standard error, read through a pipe (a file would show among
// the program's files), goes to `errors`. The exit status as text, or what
// ended it.
std::string RunProgram(const std::string& exe, const std::string& name, const fs::path& work, std::string& errors) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::string("cannot start: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child < 0) return std::string("cannot start: ") + std::strerror(errno);
  if (child == 0) {
    close(pipeEnds[0]);
    if (chdir(work.c_str()) != 0 || dup2(pipeEnds[1], 2) < 0) _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    execl(exe.c_str(), exe.c_str(), "-RUN", name.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n > 0) {
      errors.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeEnds[0]);
  int raw = 0;
  while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(raw)) return std::to_string(WEXITSTATUS(raw));
  return std::string("ended by signal ") + std::to_string(WTERMSIG(raw));
}

int Fail(const std::string& why) {
  std::cerr << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: program_file_case ZOLTV9_PRO FOLDER/NAME.zpf WORK");
  const std::string exe = argv[1];
  const fs::path program = argv[2];
  const fs::path work = argv[3];
  const fs::path folder = program.parent_path();
  const std::string name = program.filename().string();
  const std::string stem = program.stem().string();

  std::error_code ignored;
  fs::remove_all(work, ignored);
  try {
    CopyFolder(folder, work);
    for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
      if (entry.path().extension() == ".out") fs::remove(entry.path());
    }
  } catch (const fs::filesystem_error& e) {
    return Fail(std::string("cannot copy the program's folder: ") + e.what());
  }

  std::string errors;
  const std::string status = RunProgram(exe, name, work, errors);

  std::string wanted = "0";
  const fs::path statusFile = folder / (stem + ".status");
  if (fs::exists(statusFile)) {
    const std::string text = testsupport::ReadFile(statusFile.string());
    wanted = text.substr(0, text.find_first_of("\r\n"));
  }
  if (status != wanted) return Fail("exit status " + status + ", expected " + wanted + "\n" + errors);

  const fs::path output = work / (stem + ".out");
  if (!fs::exists(output)) return Fail("no output file " + stem + ".out\n" + errors);
  std::string got = testsupport::ReadFile(output.string());
  // Messages that name the folder a file was looked for in name the run's
  // own folder, which differs from machine to machine.
  const std::string runFolder = fs::weakly_canonical(fs::absolute(work), ignored).string();
  for (std::size_t at = got.find(runFolder); !runFolder.empty() && at != std::string::npos;
       at = got.find(runFolder, at))
    got.replace(at, runFolder.size(), "<run folder>");
  const std::string expected = testsupport::ReadFile((folder / (stem + ".expected")).string());
  if (got != expected) {
    return Fail("output differs from " + stem + ".expected\n--- got ---\n" + got + "--- expected ---\n" + expected);
  }
  return 0;
}
