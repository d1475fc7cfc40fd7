// File and memory devices: carriage-return folding per device, block
// transfers, positions and output requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/durable_file.h"
#include "core/io/file_device.h"
#include "core/io/memory_device.h"
#include "core/memory/ehandle.h"
#include "core/text/disk_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

std::FILE* FileWith(const std::string& bytes) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::vector<int> ReadAll(TEXTINPUT& device, std::size_t n) {
  std::vector<int> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(device.ReadChar(0));
  return out;
}

constexpr int kEnd = TEXTINPUT::kEnd;

struct FoldCase {
  std::string bytes;
  std::vector<int> chars;
};

const std::vector<FoldCase>& FoldCases() {
  static const std::vector<FoldCase> cases = {
      {std::string("A\r\nB"), {'A', '\n', 'B', kEnd}},
      {std::string("A\rB"), {'A', '\n', 'B', kEnd}},
      {std::string("A\nB"), {'A', '\n', 'B', kEnd}},
      {std::string("\r\r\n\n"), {'\n', '\n', '\n', kEnd}},
      {std::string("\n\r"), {'\n', '\n', kEnd, kEnd}},
  };
  return cases;
}

TEST(FileDevice, CarriageReturnsFoldIntoOneNewline) {
  for (const FoldCase& c : FoldCases()) {
    FILEDEVICE device;
    device.SetHandle(FileWith(c.bytes));
    EXPECT_EQ(ReadAll(device, c.chars.size()), c.chars) << c.bytes;
  }
}

TEST(FileDevice, TellFollowsEveryCharacterReadAndEveryOtherMove) {
  for (const FoldCase& c : FoldCases()) {
    FILEDEVICE device;
    device.SetHandle(FileWith(c.bytes));
    EXPECT_EQ(device.Tell(), 0);
    // The device counts what it reads; the file's own position is the truth.
    for (std::size_t i = 0; i < c.chars.size(); ++i) {
      device.ReadChar(0);
      EXPECT_EQ(device.Tell(), std::ftell(device.File())) << c.bytes << " after " << i + 1;
    }
  }
  FILEDEVICE device;
  device.SetHandle(FileWith("ab\r\ncd\nef"));
  device.ReadChar(0);
  EXPECT_EQ(device.Tell(), 1);
  EXPECT_EQ(device.Seek(5, 0), 0);
  EXPECT_EQ(device.Tell(), 5);
  device.ReadChar(0);
  char two[2];
  EXPECT_EQ(device.Read(two, 1, 2), 2u);
  EXPECT_EQ(device.Tell(), 8);
  device.Rewind();
  EXPECT_EQ(device.Tell(), 0);
  device.ReadChar(0);
  device.ReadChar(0);
  device.ReadChar(0);
  EXPECT_EQ(device.Tell(), 4);
  // A new file starts afresh.
  device.Close();
  device.SetHandle(FileWith("xyz"));
  EXPECT_EQ(device.Tell(), 0);
}

TEST(FileDevice, TwoFilesReadAlternatelyKeepAllTheirNewlines) {
  FILEDEVICE first, second;
  first.SetHandle(FileWith("a\r\nb"));
  second.SetHandle(FileWith("\nc"));
  std::vector<int> got;
  for (int i = 0; i < 3; ++i) {
    got.push_back(first.ReadChar(0));
    got.push_back(second.ReadChar(0));
  }
  // A shared state would take the second file's newline for the end of
  // the first file's CR LF pair and drop it.
  EXPECT_EQ(got, (std::vector<int>{'a', '\n', '\n', 'c', 'b', kEnd}));
}

TEST(FileDevice, PositionsSizeAndBlockTransfers) {
  FILEDEVICE device;
  EXPECT_EQ(device.DeviceType(), UNITDEVICE::kFile);
  EXPECT_EQ(device.ReadChar(0), kEnd);  // nothing open
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "x\n"), 0);
  device.SetHandle(std::tmpfile());
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "line\n"), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kPageBreak, nullptr), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kDocumentStart, "title"), 1);  // ignored
  EXPECT_EQ(device.Size(), 6);
  EXPECT_EQ(device.Tell(), 6);
  device.Rewind();
  char buffer[6] = {};
  EXPECT_EQ(device.Read(buffer, 1, 6), 6u);
  EXPECT_EQ(std::string(buffer, 6), "line\n\f");
  EXPECT_EQ(device.Seek(2, 0), 0);
  EXPECT_EQ(device.ReadChar(0), 'n');
  EXPECT_EQ(device.Close(), 0);
  EXPECT_FALSE(device.HasHandle());
}

TEST(FileDevice, ARefusedWriteIsReported) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  FILEDEVICE device;
  device.SetHandle(full);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "lost\n"), 0);
}

// A unit writing a replacement, closed with each file step failed in
// turn, and once after a write that failed on the way (past a file-size
// limit, its bytes dropped from the buffer): the close succeeds exactly
// when the new file has taken the path, and the old file stays whole
// otherwise. A close that fails once the new file is in place is no
// failure.
TEST(FileDevice, AReplacementTakesThePathExactlyWhenItsCloseSucceeds) {
  for (long at = 0;; ++at) {  // at 0: the write that fails
    SCOPED_TRACE(at == 0 ? std::string("failed write") : "fail step " + std::to_string(at));
    testsupport::TempDir dir;
    const std::string path = dir.Write("out.txt", "before");
    std::string replacement;
    std::FILE* file = OpenReplacementDiskFile(path.c_str(), kFileWrite, replacement);
    ASSERT_NE(file, nullptr);
    FILEDEVICE device;
    device.SetHandle(file);
    device.SetReplacement(replacement, path);
    ASSERT_EQ(device.Put(TEXTOUTPUT::kLine, "after\n"), 1);
    if (at == 0) {
      int refused = 0;
      {
        const testsupport::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        const std::string line(1000, 'x');
        for (int i = 0; i < 64; ++i) refused += device.Put(TEXTOUTPUT::kLine, line.c_str()) == 0;
        refused += device.Flush() != 0;
      }
      EXPECT_GT(refused, 0);  // the limit was met
    } else {
      FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, at, 0};
    }
    const int closed = device.Close();
    const long steps = FileFaults().steps;
    FileFaults() = FileFaultPlan();
    EXPECT_FALSE(device.HasHandle());
    EXPECT_EQ(testsupport::ReadFile(path), closed == 0 ? "after\n" : "before");
    if (at == 0) {
      EXPECT_EQ(closed, -1);
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
    if (at > 0 && steps < at) {  // no step failed
      EXPECT_EQ(closed, 0);
      break;
    }
  }
}

TEST(MemoryDevice, FoldsLikeAFileAndEndsAtANul) {
  for (const FoldCase& c : FoldCases()) {
    ETempHandle bytes(1);
    bytes.AppendBytes(c.bytes.data(), static_cast<long>(c.bytes.size()));
    MEMORYDEVICE device(&bytes);
    EXPECT_EQ(ReadAll(device, c.chars.size()), c.chars) << c.bytes;
  }
  ETempHandle bytes(1);
  bytes.AppendBytes("a\0b", 3);
  MEMORYDEVICE device(&bytes);
  EXPECT_EQ(ReadAll(device, 2), (std::vector<int>{'a', kEnd}));
}

TEST(MemoryDevice, PutAppendsWithCarriageReturnsAndTransfersMoveTheCursor) {
  ETempHandle bytes(1);
  MEMORYDEVICE device(&bytes);
  EXPECT_EQ(device.DeviceType(), UNITDEVICE::kMemory);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kLine, "x\n"), 1);
  EXPECT_EQ(device.Put(TEXTOUTPUT::kPageBreak, nullptr), 1);
  EXPECT_EQ(std::string(bytes.Buffer(), static_cast<std::size_t>(bytes.Count())), "x\r\n");
  EXPECT_EQ(device.Size(), 3);

  // Writes follow each other as in a file: the cursor passes what it
  // wrote, and writing over the start keeps the bytes after it (a binary
  // writer fills in its header last).
  EXPECT_EQ(device.Seek(1, 0), 0);
  EXPECT_EQ(device.Write("YZ", 1, 2), 2u);
  EXPECT_EQ(device.Write("WV", 2, 1), 1u);
  EXPECT_EQ(device.Tell(), 5);
  EXPECT_EQ(device.Size(), 5);
  EXPECT_EQ(device.Seek(0, 0), 0);
  EXPECT_EQ(device.Write("h", 1, 1), 1u);
  EXPECT_EQ(device.Tell(), 1);
  EXPECT_EQ(device.Size(), 5);
  EXPECT_EQ(std::string(bytes.Buffer(), static_cast<std::size_t>(bytes.Count())), "hYZWV");
  EXPECT_EQ(device.Seek(1, 1), 0);
  EXPECT_EQ(device.Tell(), 2);
  EXPECT_EQ(device.Seek(99, 0), -1);
  EXPECT_EQ(device.Seek(0, 2), 0);
  EXPECT_EQ(device.Tell(), 5);

  device.Rewind();
  char two[2];
  EXPECT_EQ(device.Read(two, 2, 1), 1u);
  EXPECT_EQ(std::string(two, 2), "hY");
  // Only three bytes remain: a read of four gives those, as a file does.
  char four[4];
  EXPECT_EQ(device.Read(four, 1, 4), 3u);
  EXPECT_EQ(std::string(four, 3), "ZWV");
  EXPECT_EQ(device.Tell(), 5);
}

TEST(MemoryDevice, AReadNearTheEndGivesTheWholeItemsLeft) {
  // A reader asking for a block larger than what remains (the text
  // readers' bulk loader asks one byte over) still gets the rest.
  ETempHandle bytes(1);
  MEMORYDEVICE device(&bytes);
  EXPECT_EQ(device.Write("abcdefg", 1, 7), 7u);
  device.Rewind();
  char buffer[16] = {};
  EXPECT_EQ(device.Read(buffer, 1, 8), 7u);
  EXPECT_EQ(std::string(buffer, 7), "abcdefg");
  EXPECT_EQ(device.Read(buffer, 1, 8), 0u);
  // Items of two bytes: the three whole ones; the last byte stays.
  device.Rewind();
  EXPECT_EQ(device.Read(buffer, 2, 8), 3u);
  EXPECT_EQ(device.Tell(), 6);
  EXPECT_EQ(device.Read(buffer, 1, 8), 1u);
  EXPECT_EQ(buffer[0], 'g');
}

}  // namespace
