// A file written in place of a path keeps the permissions of the file it
// replaces, and a new one gets those the process's mask allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "core/io/replacing_write.h"
#include "tests/support/temp_dir.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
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
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2);
}

}  // namespace
