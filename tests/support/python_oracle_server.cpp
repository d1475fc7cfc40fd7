#include "tests/support/python_oracle_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

#include "tests/support/oracle.h"

extern char** environ;

namespace testsupport {
namespace {

// One server per build folder (an abstract socket: nothing to clean up).
sockaddr_un OracleServerAddress(socklen_t& length) {
  const std::string name = "zolt-python-oracle-" + std::to_string(std::hash<std::string>{}(BuildDir()));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

int Connect() {
  socklen_t length = 0;
  const sockaddr_un address = OracleServerAddress(length);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
  close(fd);
  return -1;
}

// In a session of its own and with no descriptor of the test's, so CTest
// sees the test end when it ends. Its process id, or -1.
pid_t StartServer() {
  socklen_t length = 0;
  const sockaddr_un address = OracleServerAddress(length);
  const std::string name(address.sun_path + 1, length - offsetof(sockaddr_un, sun_path) - 1);
  const std::string script = SourceDir() + "/tests/support/python_oracle_server.py";
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int quiet = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(quiet, fd);
    for (int fd = 3, last = static_cast<int>(sysconf(_SC_OPEN_MAX)); fd < last; ++fd) close(fd);
    execl(kPython, kPython, script.c_str(), name.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// A connection to the server, started when none answers; -1 when none
// answers within a minute (its imports take a few seconds) or the one
// started ends without another answering.
int ConnectOrStart() {
  int fd = Connect();
  if (fd >= 0) return fd;
  const pid_t server = StartServer();
  if (server < 0) return -1;
  for (int tries = 0; tries < 1200; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fd = Connect();
    if (fd >= 0) return fd;
    if (waitpid(server, nullptr, WNOHANG) == server) return Connect();
  }
  return -1;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReceiveAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The descriptors and the eight-byte length of what follows, in one message.
bool SendHeader(int fd, int inputFd, int outputFd, std::uint64_t length) {
  const int fds[3] = {inputFd, outputFd, 2};
  char control[CMSG_SPACE(sizeof fds)] = {};
  iovec part{&length, sizeof length};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof fds);
  std::memcpy(CMSG_DATA(header), fds, sizeof fds);
  ssize_t n;
  do {
    n = sendmsg(fd, &message, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  const std::size_t sent = static_cast<std::size_t>(n);
  return SendAll(fd, reinterpret_cast<const char*>(&length) + sent, sizeof length - sent);
}

}  // namespace

int RunThroughOracleServer(const std::string& scriptPath, int inputFd, int outputFd) {
  char folder[4096];
  if (!getcwd(folder, sizeof folder)) return kOracleServerMissing;
  std::string request = scriptPath + '\0' + folder;
  for (char** entry = environ; *entry; ++entry) request += '\0' + std::string(*entry);

  const int fd = ConnectOrStart();
  if (fd < 0) return kOracleServerMissing;
  char taken = 0;
  int32_t status = 0;
  // The script has run only once the server says it took the request.
  if (!SendHeader(fd, inputFd, outputFd, request.size()) || !SendAll(fd, request.data(), request.size()) ||
      !ReceiveAll(fd, &taken, 1)) {
    close(fd);
    return kOracleServerMissing;
  }
  const bool answered = ReceiveAll(fd, reinterpret_cast<char*>(&status), sizeof status);
  close(fd);
  return answered ? status : 255;
}

}  // namespace testsupport
