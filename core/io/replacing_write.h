#pragma once
// Writing a file so that a crash leaves the old file or the new one,
// never part of one: the new contents go to a file made beside the path,
// which is synced and renamed over it once complete.
#include <cstdio>
#include <functional>
#include <string>

// What a writer reports: done, failed (errno tells why), or failed and
// already told the user.
enum class WriteOutcome { kWritten, kFailed, kReported };

// Hands `write` the new file, open ("wb", or "w" when not binary), and its
// name; a failure removes it and leaves the path as it was. kFailed comes
// with the reason in `reason` (": " and the system's text).
WriteOutcome WriteReplacing(const std::string& path, bool binary,
                            const std::function<WriteOutcome(std::FILE*, const std::string&)>& write,
                            std::string& reason);
