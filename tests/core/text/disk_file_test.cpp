// Opening disk files: modes, share locks and failure texts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/text/disk_file.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

TEST(OpenDiskFile, ModesReadWriteAndAppend) {
  TempDir dir;
  const std::string path = dir.Write("a.txt", "old");
  struct Case {
    int flags;
    const char* write;
    const char* after;
  };
  // The cases share one file and depend on their order: "old" becomes "new", then "new+more", and
  // the update overwrites only the first byte, giving "New+more". Those eight bytes are what the
  // read after the loop expects.
  const Case cases[] = {
      {kFileWrite, "new", "new"},                          // truncates
      {kFileAppend | kFileBinary, "+more", "new+more"},    // appends
      {kFileUpdate, "N", "New+more"},                      // updates in place
  };
  for (const Case& c : cases) {
    std::FILE* f = OpenDiskFile(path.c_str(), c.flags);
    ASSERT_NE(f, nullptr) << c.flags;
    std::fputs(c.write, f);
    std::fclose(f);
    EXPECT_EQ(ReadFile(path), c.after) << c.flags;
  }
  std::FILE* f = OpenDiskFile(path.c_str(), 0);
  ASSERT_NE(f, nullptr);
  // The zero fill and the byte held back from fread keep the text terminated.
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, f), 8u);
  EXPECT_EQ(std::fputs("x", f), EOF);  // read-only
  std::fclose(f);
}

TEST(OpenDiskFile, FailureTexts) {
  TempDir dir;
  struct Case {
    std::string path;
    int flags;
    std::string text;
  };
  // An absent file opened for reading gives the same text as a missing folder, since the system
  // reports one error number for both. Opening a folder for writing has no text of its own and
  // falls to the general form with the number.
  const Case cases[] = {
      {dir.path() + "/missing/f.txt", kFileWrite, "Directory/Folder doesn't exist"},
      {dir.path() + "/absent.txt", 0, "Directory/Folder doesn't exist"},
      {dir.path(), kFileWrite, "File can't be opened--error number " + std::to_string(EISDIR)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenDiskFile(c.path.c_str(), c.flags), nullptr) << c.path;
    // The text belongs to the latest failure, so it is read before another open is tried.
    EXPECT_EQ(std::string(FileErrorText()), c.text) << c.path;
  }
}

TEST(OpenDiskFile, ShareLocksRefuseConflictingUpdates) {
  TempDir dir;
  const std::string path = dir.Write("shared.dat", "data");
  const char* inUse = "File is already in use by this or another process";
  struct Case {
    int first;
    int second;
    bool secondOpens;
  };
  // An update open without kFileShareAll denies other writers, and the flag lifts that denial. Two
  // updates can coexist only when both carry it, as in the fourth case; one side without it is
  // enough for a refusal, whichever opens first.
  const Case cases[] = {
      {kFileUpdate, kFileUpdate, false},                           // both deny writers
      {kFileUpdate, kFileUpdate | kFileShareAll, false},           // a writer is denied
      {kFileUpdate | kFileShareAll, kFileUpdate, false},           // cannot deny an open writer
      {kFileUpdate | kFileShareAll, kFileUpdate | kFileShareAll, true},
      {kFileUpdate, 0, true},                                      // readers are welcome
      {kFileUpdate | kFileBinary, kFileUpdate | kFileBinary, false},
  };
  for (const Case& c : cases) {
    std::FILE* first = OpenDiskFile(path.c_str(), c.first);
    ASSERT_NE(first, nullptr);
    // The first stream must still be open here. Both opens come from the same process, so the lock
    // has to conflict within a process as well as between processes.
    std::FILE* second = OpenDiskFile(path.c_str(), c.second);
    EXPECT_EQ(second != nullptr, c.secondOpens) << c.first << " then " << c.second;
    if (second) std::fclose(second);
    else EXPECT_STREQ(FileErrorText(), inUse);
    std::fclose(first);
    // Closing releases the lock.
    std::FILE* again = OpenDiskFile(path.c_str(), kFileUpdate);
    // A plain update is the strictest request in the table, so its success shows that neither
    // earlier stream left a lock behind.
    EXPECT_NE(again, nullptr);
    if (again) std::fclose(again);
  }
}

TEST(TempFile, OpensAUniqueFileAndRemovesIt) {
  TempDir dir;
  const char* old = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer that getenv returned. Afterwards
  // the pointer serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  std::string name;
  std::string otherName;
  {
    // Both objects live in an inner block, so their destructors have run, and the files must be
    // gone, before the stat calls below.
    TempFile temp;
    TempFile other;
    std::FILE* f = temp.Open();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(other.Open(), nullptr);
    // The names are copied out because they are needed after the objects are destroyed.
    name = temp.name();
    otherName = other.name();
    EXPECT_NE(name, otherName);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // file lies in the folder named by TMPDIR.
    EXPECT_EQ(name.rfind(dir.path() + "/ZOLT for Windows", 0), 0u) << name;
    std::fputs("scratch", f);
    std::rewind(f);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 7, f), 7u);
    EXPECT_STREQ(text, "scratch");
  }
  struct stat info;
  EXPECT_NE(stat(name.c_str(), &info), 0);
  EXPECT_NE(stat(otherName.c_str(), &info), 0);
  // The environment belongs to the whole process, so later tests would otherwise be pointed at a
  // folder that is gone with this test.
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace
