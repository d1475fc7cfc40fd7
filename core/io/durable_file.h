#pragma once
// The steps of writing a file so that it survives a crash: positioned
// writes, syncs of a file and of its folder, truncation, exclusive
// creation and removal, on POSIX descriptors. Each step counts toward the
// fault plan, so tests can fail one step (a full disk, a size limit), stop
// every step from one on (a killed process), or stop them and lose every
// write not yet synced (a power cut), and check what is left on disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct FileFaultPlan {
  // kPowerCut holds each write until its file is synced or truncated and
  // drops what it holds when it stops.
  enum class Action { kNone, kFail, kStop, kPowerCut };
  Action action = Action::kNone;
  long at = 0;     // the step, counted from 1, that fails or stops
  long steps = 0;  // steps taken since the plan was set
};
// The plan in force; kNone (the default) lets every step through.
FileFaultPlan& FileFaults();

// Each returns true on success; on failure errno tells why.
bool WriteFileAt(int fd, const void* data, std::size_t size, std::int64_t offset);
// Reading changes nothing, so it is no step. False on a short read too.
bool ReadFileAt(int fd, void* data, std::size_t size, std::int64_t offset);
bool SyncFile(int fd);
// Flushes the stream and syncs its file: true when every byte written
// reached the disk. The stream's error flag also catches a write whose
// writer did not check it (its data dropped from the buffer).
bool StreamOnDisk(std::FILE* file);
// Makes the creation, renaming or removal of a file in the folder of
// `path` durable.
bool SyncFolderOf(const std::string& path);
bool TruncateFile(int fd, std::int64_t length);
// A new file, opened for reading and writing; -1 when it exists or cannot
// be made.
int CreateFileExclusive(const std::string& path, unsigned permissions);
bool RemoveFile(const std::string& path);
// Removes a folder and all it holds, as one step.
bool RemoveTree(const std::string& path);
// Closes the stream, always; false (errno set) when the close failed or
// the plan failed this step.
bool CloseStream(std::FILE* file);

// ": " and the system's text for error number `error`, or nothing for 0:
// the reason that ends a file error's message.
std::string SystemReason(int error);
