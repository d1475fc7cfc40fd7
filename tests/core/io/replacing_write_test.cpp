// A file written in place of a path keeps the permissions of the file it
// replaces, and a new one gets those the process's mask allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/io/durable_file.h"
#include "core/io/replacing_write.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

int FilesIn(const std::string& folder) {
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  return files;
}

WriteOutcome WriteText(const std::string& path, const char* text, std::string& reason) {
  return WriteReplacing(
      path, false, [&](std::FILE* file, const std::string&) {
        return std::fputs(text, file) >= 0 ? WriteOutcome::kWritten : WriteOutcome::kFailed;
      },
      reason);
}

TEST(ReplacingWrite, KeepsTheReplacedFilesPermissionsAndGivesNewFilesTheMasksOnes) {
  testsupport::TempDir dir;
  std::string reason;
  const std::string old = dir.Write("old.txt", "before");
  ASSERT_EQ(chmod(old.c_str(), 0604), 0);
  const mode_t mask = umask(027);
  ASSERT_EQ(WriteText(old, "after", reason), WriteOutcome::kWritten) << reason;
  const std::string fresh = dir.path() + "/new.txt";
  ASSERT_EQ(WriteText(fresh, "new", reason), WriteOutcome::kWritten) << reason;
  umask(mask);
  EXPECT_EQ(ModeOf(old), 0604u);
  EXPECT_EQ(ModeOf(fresh), 0640u);
  EXPECT_EQ(testsupport::ReadFile(old), "after");
  // Nothing is left beside the two files.
  EXPECT_EQ(FilesIn(dir.path()), 2);
}

// Each step failed, then every step stopped from each one on: the write
// reports success exactly when the path holds the new contents, and a
// failure leaves the old file as it was (and, unless the process died,
// nothing beside it). A close that fails once the new file has taken the
// path is no failure of the write.
TEST(ReplacingWrite, AFailureIsReportedExactlyWhenTheOldFileIsKept) {
  for (const auto action : {FileFaultPlan::Action::kFail, FileFaultPlan::Action::kStop}) {
    for (long at = 1;; ++at) {
      SCOPED_TRACE((action == FileFaultPlan::Action::kFail ? "fail step " : "stop from step ") + std::to_string(at));
      testsupport::TempDir dir;
      const std::string path = dir.Write("data.txt", "before");
      std::string reason;
      FileFaults() = FileFaultPlan{action, at, 0};
      const WriteOutcome outcome = WriteText(path, "after", reason);
      const long steps = FileFaults().steps;
      FileFaults() = FileFaultPlan();
      EXPECT_EQ(testsupport::ReadFile(path), outcome == WriteOutcome::kWritten ? "after" : "before");
      if (outcome != WriteOutcome::kWritten) {
        EXPECT_FALSE(reason.empty());
      }
      if (action == FileFaultPlan::Action::kFail) {
        EXPECT_EQ(FilesIn(dir.path()), 1);
      }
      if (steps < at) {  // no step failed
        EXPECT_EQ(outcome, WriteOutcome::kWritten) << reason;
        break;
      }
    }
  }
}

// A writer that ignores what its writes return, on a disk that fills
// (here a file-size limit): the new file lacks its end, so the old file
// stays and the failure is reported.
TEST(ReplacingWrite, AWriteTheWriterLeftUncheckedKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("data.txt", "before");
  const std::string chunk(1000, 'x');
  std::string reason;
  WriteOutcome outcome{};
  {
    const testsupport::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Set());
    outcome = WriteReplacing(
        path, false,
        [&](std::FILE* file, const std::string&) {
          for (int i = 0; i < 64; ++i) std::fputs(chunk.c_str(), file);
          std::fflush(file);
          return WriteOutcome::kWritten;
        },
        reason);
  }
  EXPECT_EQ(outcome, WriteOutcome::kFailed);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(testsupport::ReadFile(path), "before");
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

}  // namespace
