#pragma once
// A process killed while it works, as a person's kill -9 would kill it:
// tests of what a killed save leaves behind run the save in a child.
#include <functional>

namespace testsupport {

// Kills the calling process at once with SIGKILL.
[[noreturn]] void KillThisProcess();

// Runs work in a forked child that is to die by KillThisProcess; true when
// it did, false when it could not be started, ended otherwise (work
// returned or threw) or was killed by another signal.
bool RunKilledChild(const std::function<void()>& work);

}  // namespace testsupport
