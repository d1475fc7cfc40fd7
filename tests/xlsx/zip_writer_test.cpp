// The zip archive writer, read back by Python's zipfile and zlib.
#include "xlsx/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <random>
#include <string>

#include "core/io/durable_file.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::RunPython;
using testsupport::TempDir;

// For every entry: name, method, flag bits, CRC, both sizes, the local
// header's flags and sizes, whether its data inflates (or copies) back to
// the source of the same name in the folder, and its first data bytes.
const char kListing[] = R"PY(
import sys, zipfile, zlib, struct, os
path, folder = sys.stdin.read().split()
raw = open(path, 'rb').read()
z = zipfile.ZipFile(path)
for i in z.infolist():
    lh = raw[i.header_offset:i.header_offset + 30]
    sig, ver, flags, method, t, d, crc, csize, usize, n, m = struct.unpack('<IHHHHHIIIHH', lh)
    start = i.header_offset + 30 + n + m
    data = raw[start:start + i.compress_size]
    out = zlib.decompress(data, -15) if i.compress_type == 8 else data
    src = open(os.path.join(folder, os.path.basename(i.filename)), 'rb').read()
    print(i.filename, i.compress_type, i.flag_bits, '%08x' % i.CRC, i.compress_size, i.file_size,
          flags, crc == i.CRC and csize == i.compress_size and usize == i.file_size,
          out == src and zlib.crc32(src) == i.CRC, data[:2].hex(), '%d/%d' % (t, d), len(m and raw[start-m:start]))
print(z.testzip())
)PY";

std::string Listing(const TempDir& dir, const std::string& archive) {
  return RunPython(kListing, archive + " " + dir.path());
}

std::string Bytes(std::size_t n, bool random) {
  std::string s(n, '\0');
  std::mt19937 gen(51);
  if (random)
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

TEST(ZipWriter, EntriesInflateBackWithTheirCrcAndFinalSizesInBothHeaders) {
  if (!testsupport::PythonHas({"zipfile", "zlib"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::string empty = dir.Write("empty", "");
  const std::string noise = dir.Write("noise", Bytes(70000, true));
  const std::string zeros = dir.Write("zeros", Bytes(100000, false));
  const std::string archive = dir.path() + "/a.zip";
  ZipHandle* zip = OpenZipArchive(archive);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(AddZipEntry(zip, "empty", empty), zipresult::kOk);
  EXPECT_EQ(AddZipEntry(zip, "dir\\noise", noise), zipresult::kOk);
  EXPECT_EQ(AddZipEntry(zip, "zeros", zeros), zipresult::kOk);
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  const std::string listing = Listing(dir, archive);
  // Empty source: the final empty block 03 00, CRC 0; deflated entries carry
  // flag bit 1 and never bit 3 (no data descriptors).
  EXPECT_NE(listing.find("empty 8 2 00000000 2 0 2 True True 0300"), std::string::npos) << listing;
  EXPECT_NE(listing.find("dir/noise 8 2 "), std::string::npos) << listing;
  EXPECT_NE(listing.find(" 70000 2 True True"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" 100000 2 True True"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\nNone\n"), std::string::npos) << listing;
}

TEST(ZipWriter, NamesOfCompressedKindsAreStoredAndOthersDeflated) {
  if (!testsupport::PythonHas({"zipfile", "zlib"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::pair<const char*, int> cases[] = {{"a.ZIP", 0}, {"b.tgz", 0}, {"c.tar.gz", 0}, {"d.Z", 0},
                                               {"e.zipx", 8}, {"f", 8}, {"g.gzip", 8}};
  const std::string archive = dir.path() + "/s.zip";
  ZipHandle* zip = OpenZipArchive(archive);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, method] : cases) EXPECT_EQ(AddZipEntry(zip, name, dir.Write(name, "abcabcabc")), 0u);
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  const std::string listing = Listing(dir, archive);
  for (const auto& [name, method] : cases) {
    const std::string want = std::string(name) + " " + std::to_string(method) + (method ? " 2 " : " 0 ");
    EXPECT_NE(listing.find(want), std::string::npos) << name << "\n" << listing;
  }
  EXPECT_NE(listing.find("a.ZIP 0 0 462d4818 9 9 0 True True"), std::string::npos) << listing;
}

TEST(ZipWriter, ModificationTimeIsTheDosStampInUtcAndTheExtendedTimeField) {
  if (!testsupport::PythonHas({"zipfile", "zlib"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::string source = dir.Write("t", "x");
  const struct utimbuf when = {1522059337, 1522059337};  // 2018-03-26 10:15:37 UTC
  ASSERT_EQ(utime(source.c_str(), &when), 0);
  const std::string archive = dir.path() + "/t.zip";
  ZipHandle* zip = OpenZipArchive(archive);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(AddZipEntry(zip, "t", source), zipresult::kOk);
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  // time (10 << 11) | (15 << 5) | 18 = 20978, date (38 << 9) | (3 << 5) | 26 = 19578; 17 bytes of extra field.
  EXPECT_NE(Listing(dir, archive).find(" 20978/19578 17\n"), std::string::npos) << Listing(dir, archive);
  EXPECT_EQ(DosTimeStamp(0), (1u << 5 | 1u) << 16);  // before 1980: the first day it can say
}

TEST(ZipWriter, AnArchiveWithoutEntriesIsTheEndRecordAlone) {
  TempDir dir;
  const std::string archive = dir.path() + "/e.zip";
  ASSERT_EQ(CloseZipArchive(OpenZipArchive(archive)), zipresult::kOk);
  const std::string bytes = testsupport::ReadFile(archive);
  EXPECT_EQ(bytes, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(ZipWriter, BadArgumentsAndFailuresGiveTheirResultCodes) {
  TempDir dir;
  const std::string source = dir.Write("s", std::string(5000, 'q'));
  EXPECT_EQ(OpenZipArchive(dir.path() + "/no/such/folder.zip"), nullptr);
  EXPECT_EQ(AddZipEntry(nullptr, "a", source), zipresult::kBadArgument);
  EXPECT_EQ(CloseZipArchive(nullptr), zipresult::kBadArgument);
  ZipHandle other;
  other.kind = 1;
  EXPECT_EQ(AddZipEntry(&other, "a", source), zipresult::kNotWriter);
  EXPECT_EQ(CloseZipArchive(&other), zipresult::kNotWriter);

  ZipHandle* zip = OpenZipArchive(dir.path() + "/f.zip");
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(AddZipEntry(zip, "", source), zipresult::kBadArgument);
  EXPECT_EQ(AddZipEntry(zip, "gone", dir.path() + "/missing"), zipresult::kCannotOpen);
  // A write that fails (a full disk) while the data go out, in the header
  // and at its rewrite: the entry fails, it is not recorded.
  for (const long step : {1L, 2L, 4L, 5L}) {
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, step, 0};
    EXPECT_EQ(AddZipEntry(zip, "s", source), zipresult::kWriteFailed) << step;
    FileFaults() = FileFaultPlan{};
  }
  EXPECT_EQ(AddZipEntry(zip, "s.gz", source), zipresult::kOk);
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kWriteFailed);
  FileFaults() = FileFaultPlan{};
}

TEST(ZipWriter, The65536thEntryFailsForTheCountHasSixteenBits) {
  TempDir dir;
  const std::string source = dir.Write("s.gz", "x");
  const std::string archive = dir.path() + "/many.zip";
  ZipHandle* zip = OpenZipArchive(archive);
  ASSERT_NE(zip, nullptr);
  std::uint32_t result = 0;
  int added = 0;
  while (result == zipresult::kOk && added <= 65535) {
    result = AddZipEntry(zip, "s.gz", source);
    if (result == zipresult::kOk) ++added;
  }
  EXPECT_EQ(added, 65535);
  EXPECT_EQ(result, zipresult::kWriteFailed);
  EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  // The end record counts every entry that went in.
  const std::string bytes = testsupport::ReadFile(archive);
  ASSERT_GE(bytes.size(), 22u);
  EXPECT_EQ(bytes.substr(bytes.size() - 14, 4), "\xFF\xFF\xFF\xFF");
}

}  // namespace
