#include "graphics/devices/ghostscript_pdf.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

std::string GhostscriptProgram() {
  const char* named = std::getenv("GHOSTSCRIPT");
  return named && *named ? named : "gs";
}

std::string GhostscriptOutputArgument(const std::string& pdfPath) {
  // GhostScript reads a '%' in the output name as a page-number format
  // and a leading '|' as a command to pipe to: a relative name is made to
  // start with "./" and each '%' doubled, so the name is only a file.
  std::string argument = "-sOutputFile=";
  if (pdfPath.empty() || pdfPath[0] != '/') argument += "./";
  for (char c : pdfPath) {
    argument += c;
    if (c == '%') argument += '%';
  }
  return argument;
}

GhostscriptRun RunGhostscriptToPdf(const std::string& epsPath, const std::string& pdfPath) {
  GhostscriptRun run;
  run.program = GhostscriptProgram();
  // An input name starting with '-' would read as a switch.
  const std::string input = epsPath.empty() || epsPath[0] == '/' ? epsPath : "./" + epsPath;
  std::vector<std::string> arguments = {run.program, "-dQUIET", "-dEPSCrop", "-dNOPAUSE", "-dBATCH",
                                        "-sDEVICE=pdfwrite", GhostscriptOutputArgument(pdfPath), input};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child reports a failed exec through this pipe, closed on a
  // successful one.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return run;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return run;
  }
  if (child == 0) {
    close(report[0]);
    const int input = open("/dev/null", O_RDONLY);
    if (input >= 0) dup2(input, 0);
    execvp(argv[0], argv.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int execError = 0;
  ssize_t n;
  while ((n = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (n > 0) return run;  // not started
  if (WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  } else {
    run.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
  }
  run.outcome = run.status == 0 ? GhostscriptRun::kConverted : GhostscriptRun::kFailed;
  return run;
}
