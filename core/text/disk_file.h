#pragma once
// Opening disk files with share modes and readable failure texts.
#include <cstdio>
#include <string>

enum DiskFileFlags : int {
  kFileUpdate = 1,
  kFileWrite = 2,      // create or truncate
  kFileBinary = 4,     // else text
  kFileShareAll = 8,
  kFileAppend = 0x10,
};

// Opens path: append gives "a+", write "w+", update alone "r+", none "r".
// Update without write takes a share lock (advisory flock) that denies
// other writers, or with kFileShareAll denies nothing; an open that the
// lock of another open refuses fails as "in use"; fclose releases the
// lock. On failure returns null
// and leaves the reason in FileErrorText().
std::FILE* OpenDiskFile(const char* path, int flags);
// A new file beside `path` that is to replace it once complete
// (CreateReplacementFile), opened "w+" ("w+b" with kFileBinary) and
// buffered as OpenDiskFile does; its name in `replacement`. Null on
// failure, the reason as for OpenDiskFile.
std::FILE* OpenReplacementDiskFile(const char* path, int flags, std::string& replacement);
// Why the calling thread's last OpenDiskFile failed.
const char* FileErrorText();
// The system's error number of that failure (errno).
int FileErrorNumber();
// ": " and the system's text of that failure, for error 1803; empty when
// there was none, and when a file to be read does not exist (the message
// says that much). A file to be written fails with "No such file or
// directory" only when its folder is missing, which is worth saying.
std::string OpenFailureReason(bool writing);

// A unique temporary file in $TMPDIR (else /tmp), opened "w+b" and removed
// when the record goes.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // The open file, or null (reason in FileErrorText()).
  std::FILE* Open();
  const std::string& name() const { return name_; }
  std::FILE* file() const { return file_; }

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
};
