#include "core/io/replacing_write.h"

#include <unistd.h>

#include <cerrno>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"

WriteOutcome WriteReplacing(const std::string& path, bool binary,
                            const std::function<WriteOutcome(std::FILE*, const std::string&)>& write,
                            std::string& reason) {
  reason.clear();
  std::string temporary;
  const int fd = CreateReplacementFile(path, temporary);
  if (fd < 0) {
    reason = SystemReason(errno);
    return WriteOutcome::kFailed;
  }
  std::FILE* file = fdopen(fd, binary ? "wb" : "w");
  if (!file) {
    const int error = errno;
    close(fd);
    RemoveFile(temporary);
    reason = SystemReason(error);
    return WriteOutcome::kFailed;
  }
  errno = 0;
  WriteOutcome outcome = write(file, temporary);
  // The new file is renamed only when every byte reached it and the disk.
  if (outcome == WriteOutcome::kWritten && !StreamOnDisk(file)) outcome = WriteOutcome::kFailed;
  int error = outcome == WriteOutcome::kFailed ? (errno ? errno : EIO) : 0;
  // Renamed while still open: the file's lock says the save is alive up
  // to the moment it takes the path.
  if (outcome == WriteOutcome::kWritten && PutReplacementInPlace(temporary, path) != 0)
    outcome = WriteOutcome::kFailed, error = errno;
  // Flushed and synced, the stream holds nothing a close could lose, and
  // once renamed the new file is the user's: a failed close changes
  // neither outcome.
  CloseStream(file);
  if (outcome != WriteOutcome::kWritten) {
    RemoveFile(temporary);
    if (outcome == WriteOutcome::kFailed) reason = SystemReason(error);
    return outcome;
  }
  SyncFolderOf(path);
  return outcome;
}
