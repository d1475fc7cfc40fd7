#pragma once
// The oracle tests' Python scripts run in children of one interpreter that
// has numpy, scipy and statsmodels imported already
// (python_oracle_server.py), started by the first test that asks.
#include <string>

namespace testsupport {

// What RunThroughOracleServer answers when no server took the script,
// which has then not run.
inline constexpr int kOracleServerMissing = -1;

// Runs `scriptPath` as `python3 scriptPath` would, in this process's folder
// and environment, reading `inputFd` and writing `outputFd` (and this
// process's standard error): its exit status, or kOracleServerMissing.
int RunThroughOracleServer(const std::string& scriptPath, int inputFd, int outputFd);

}  // namespace testsupport
