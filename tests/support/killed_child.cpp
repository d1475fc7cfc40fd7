#include "tests/support/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

namespace {

// The child's status when work came back instead of dying.
constexpr int kWorkReturned = 3;

}  // namespace

void KillThisProcess() {
  kill(getpid(), SIGKILL);
  _exit(kWorkReturned);
}

bool RunKilledChild(const std::function<void()>& work) {
  // Nothing buffered before the fork is written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    try {
      work();
    } catch (...) {
    }
    _exit(kWorkReturned);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testsupport
