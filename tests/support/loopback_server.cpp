/*
 * Forks a Python web server whose standard output is a pipe. The constructor blocks on that pipe
 * until the child reports its port, which Url() then uses. The destructor terminates and reaps the
 * child.
 */
#include "tests/support/loopback_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/oracle.h"

namespace testsupport {

LoopbackServer::LoopbackServer(const std::string& root, const Options& options)
    : log_(dir_.path() + "/requests.log"), tls_(options.tls) {
  dir_.Write("requests.log", "");
  const std::string script = SourceDir() + "/tests/support/loopback_server.py";
  std::vector<std::string> words = {kPython, script, root, log_, "--lifetime", "300"};
  if (options.tls) words.push_back("--tls");
  if (!options.fredKey.empty()) {
    words.push_back("--fred-key");
    words.push_back(options.fredKey);
  }
  // These pointers aim into words, so words must not change before execv.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execv(kPython, argv.data());
    _exit(127);
  }
  // With the parent's write end closed, a child that dies early gives end of file; the empty line
  // then becomes port 0.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // The first line is the port, written once the server listens.
  std::string line;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  close(fds[0]);
  port_ = std::atoi(line.c_str());
}

LoopbackServer::~LoopbackServer() {
  // pid_ stays -1 after a failed pipe or fork, and kill(-1) would signal every process within
  // reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testsupport
