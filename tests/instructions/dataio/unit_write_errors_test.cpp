// Files that cannot be written, run as programs in batch mode: a full disk
// (/dev/full) and folders that cannot take a file are numbered errors that
// give the system's reason, never a silent stop or a silent success.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

bool HaveFullDevice() {
  std::FILE* file = std::fopen("/dev/full", "w");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// The output line that starts with `start`, without its newline; empty
// when there is none.
std::string LineStartingWith(const std::string& output, const std::string& start) {
  const std::size_t at = output.find(start);
  if (at == std::string::npos) return {};
  return output.substr(at, output.find('\n', at) - at);
}

TEST(UnitWriteErrors, AFullDiskIsError1811WithTheSystemsReason) {
  if (!HaveFullDevice()) GTEST_SKIP() << "no /dev/full";
  const std::string reason = std::string(": ") + std::strerror(ENOSPC);
  struct Case {
    std::string format;
    int entries;  // 4 stay in the file's buffer until it is closed; 20000 overflow it while writing
  };
  const Case cases[] = {{"CDF", 4},     {"PRN", 4}, {"TSD", 4}, {"HTML", 4}, {"TEX", 4},  {"RTF", 4},
                        {"CDF", 20000}, {"FREE", 4}, {"FREE", 20000}, {"BIN", 4}, {"BIN", 20000},
                        {"POR", 4},     {"ZOL", 4},  {"XLS", 4}, {"XLS", 20000}};
  for (const Case& c : cases) {
    const std::string what = c.format + " with " + std::to_string(c.entries) + " entries";
    ProgramFolder folder;
    const ProgramResult r = folder.Run("ALLOCATE " + std::to_string(c.entries) +
                                       "\nSET x = t\nOPEN COPY /dev/full\nCOPY(FORMAT=" + c.format +
                                       ") * * x\nDISPLAY \"not reached\"\n");
    EXPECT_EQ(r.status, 1) << what;
    const std::string line = LineStartingWith(r.output, "## 1811 Data file I/O failed: Write Record ");
    ASSERT_FALSE(line.empty()) << what << "\n" << r.output;
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), reason.size())), reason) << what;
    EXPECT_EQ(r.output.find("not reached\n"), std::string::npos) << what;
  }
}

// DISPLAY and WRITE keep their lines in the file's buffer: closing the unit,
// or the end of the program for a unit left open, is where a full disk
// shows.
TEST(UnitWriteErrors, LinesThatAUnitsFileCannotTakeAreError1811) {
  if (!HaveFullDevice()) GTEST_SKIP() << "no /dev/full";
  for (const std::string lines : {"DISPLAY(UNIT=U) 1.5\nCLOSE U\n", "WRITE(UNIT=U) 1.5\nCLOSE U\n",
                                  "DISPLAY(UNIT=U) 1.5\nDISPLAY \"left open\"\n"}) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run("OPEN U /dev/full\n" + lines);
    EXPECT_EQ(r.status, 1) << lines;
    EXPECT_EQ(LineStartingWith(r.output, "## 1811"),
              std::string("## 1811 Data file I/O failed: Write Record 0: ") + std::strerror(ENOSPC))
        << lines << "\n" << r.output;
  }
}

TEST(UnitWriteErrors, AFolderThatCannotTakeTheFileIsError1803WithTheReason) {
  ProgramFolder folder;
  folder.Write("plain.txt", "not a folder\n");
  // A missing folder, a file in place of a folder, and a folder of the
  // system that nobody may write in (its reason is what this process gets).
  for (const std::string path : {"nofolder/a.csv", "plain.txt/a.csv", "/sys/zolt-copy-test.csv"}) {
    const std::string full = path[0] == '/' ? path : folder.path() + "/" + path;
    errno = 0;
    if (std::FILE* file = std::fopen(full.c_str(), "w")) {
      std::fclose(file);
      std::remove(full.c_str());
      continue;
    }
    const std::string reason = std::strerror(errno);
    const ProgramResult r = folder.Run("SET x 1 4 = t\nOPEN COPY " + path + "\nCOPY(FORMAT=CDF) * * x\n");
    EXPECT_EQ(r.status, 1) << path;
    // A relative name says which folder the file was to be written in.
    const std::string in =
        path[0] == '/' ? "" : " (to be written in " + full.substr(0, full.rfind('/')) + ")";
    EXPECT_EQ(LineStartingWith(r.output, "## 1803"), "## 1803 File " + path + " could not be opened" + in + ": " + reason)
        << r.output;
  }
}

}  // namespace
