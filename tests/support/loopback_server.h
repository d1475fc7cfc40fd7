#pragma once
// The test web server (loopback_server.py) on 127.0.0.1 over a folder of
// fixtures: started with the object, stopped with it. Nothing but the
// loopback address is contacted.
#include <string>
#include <sys/types.h>

#include "tests/support/temp_dir.h"

namespace testsupport {

class LoopbackServer {
 public:
  struct Options {
    bool tls = false;         // HTTPS with a fresh self-signed certificate
    std::string fredKey;      // the only api_key the FRED requests may carry
  };
  // Serves `root`; started() is false when the server did not come up.
  explicit LoopbackServer(const std::string& root, const Options& options);
  explicit LoopbackServer(const std::string& root) : LoopbackServer(root, Options{}) {}
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" (https with TLS) followed by the path.
  std::string Url(const std::string& path) const;
  // The request paths received so far, one a line, as sent.
  std::string Requests() const { return ReadFile(log_); }

 private:
  TempDir dir_;
  std::string log_;
  bool tls_ = false;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
