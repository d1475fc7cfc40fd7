#include "dataio/sources/open_in_browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

int OpenInBrowser(const std::string& url) {
  // Prepared before forking: the child of a threaded process may only make
  // async-signal-safe calls.
  char program[] = "xdg-open";
  std::string address = url;
  char* argv[] = {program, address.data(), nullptr};
  // The intermediate child exits at once, so the browser's process is
  // nobody's child here and leaves no zombie behind.
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execvp(program, argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}
