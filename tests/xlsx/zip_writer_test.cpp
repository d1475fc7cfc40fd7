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
#include "tests/xlsx/lowered_zip64_limit.h"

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

// Each entry's raw records: the version needed and the 32-bit sizes of the
// local header with the ids of its extra fields, the same of the central
// header with its offset field and the zip64 values it carries; then the
// signatures at the archive's end and what zipfile reads back.
const char kRawRecords[] = R"PY(
import sys, zipfile, struct, os
path, folder = sys.stdin.read().split()
raw = open(path, 'rb').read()
def ids(extra):
    out, at = [], 0
    while at + 4 <= len(extra):
        i, n = struct.unpack('<HH', extra[at:at + 4])
        out.append('%04x:%d' % (i, n))
        at += 4 + n
    return ','.join(out)
z = zipfile.ZipFile(path)
cd = raw.rfind(b'PK\x01\x02', 0, raw.rfind(b'PK\x05\x06'))
at = raw.find(b'PK\x01\x02')
while at >= 0:
    (ver, flags, method, crc, csize, usize, n, m, k, offset) = struct.unpack('<6xHHH4xIIIHHH8xI', raw[at:at + 46])
    name = raw[at + 46:at + 46 + n].decode()
    extra = raw[at + 46 + n:at + 46 + n + m]
    z64 = []
    if extra[:2] == b'\x01\x00':
        size = struct.unpack('<H', extra[2:4])[0]
        z64 = list(struct.unpack('<%dQ' % (size // 8), extra[4:4 + size]))
    lver, lcsize, lusize, ln, lm = struct.unpack('<4xH12xIIHH', raw[z.getinfo(name).header_offset:z.getinfo(name).header_offset + 30])
    lextra = raw[z.getinfo(name).header_offset + 30 + ln:z.getinfo(name).header_offset + 30 + ln + lm]
    lz64 = list(struct.unpack('<2Q', lextra[4:20])) if lextra[:2] == b'\x01\x00' else []
    src = open(os.path.join(folder, os.path.basename(name)), 'rb').read()
    i = z.getinfo(name)
    print(name, 'local', lver, '%x' % lcsize, '%x' % lusize, ids(lextra), lz64 == ([len(src), i.compress_size] if lz64 else []),
          'central', ver, '%x' % csize, '%x' % usize, '%x' % offset, ids(extra),
          z64 == [v for v, f in ((len(src), usize), (i.compress_size, csize), (i.header_offset, offset)) if f == 0xffffffff],
          z.read(name) == src)
    at = raw.find(b'PK\x01\x02', at + 46 + n + m + k)
end = raw.rfind(b'PK\x05\x06')
locator = raw.rfind(b'PK\x06\x07')
print('zip64 end', raw.find(b'PK\x06\x06') == end - 76, locator == end - 20,
      struct.unpack('<Q', raw[locator + 8:locator + 16])[0] == end - 76 if locator >= 0 else None,
      raw[end + 12:end + 20].hex(), z.testzip())
)PY";

// Sizes and offsets past the limit (lowered, to meet them on a small
// archive) go into zip64 records, each where it is needed and nowhere
// else, and Python's zipfile reads every entry back.
TEST(ZipWriter, SizesAndOffsetsPastTheLimitGoIntoZip64RecordsThatZipfileReads) {
  if (!testsupport::PythonHas({"zipfile", "struct"})) GTEST_SKIP() << "no python3";
  TempDir dir;
  const std::string small = dir.Write("small", Bytes(100, false));
  const std::string big = dir.Write("big", Bytes(70000, true));
  const std::string packed = dir.Write("packed.gz", Bytes(70000, true));
  const std::string late = dir.Write("late.gz", Bytes(10, true));
  const std::string archive = dir.path() + "/z.zip";
  {
    LoweredZip64Limit limit(60000);
    // The local header provides for what deflating can add.
    EXPECT_FALSE(LocalHeaderNeedsZip64(100));
    EXPECT_TRUE(LocalHeaderNeedsZip64(54000));
    ZipHandle* zip = OpenZipArchive(archive);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, path] : {std::pair{"small", small}, {"big", big}, {"packed.gz", packed}, {"late.gz", late}})
      EXPECT_EQ(AddZipEntry(zip, name, path), zipresult::kOk) << name;
    EXPECT_EQ(CloseZipArchive(zip), zipresult::kOk);
  }
  const std::string records = RunPython(kRawRecords, archive + " " + dir.path());
  // small: no zip64 anywhere. big and packed.gz: both sizes in the local and
  // the central zip64 records, version 4.5. late: only its offset in the
  // central record (stored, 10 bytes). The directory starts past the limit: the zip64 end
  // record and its locator come before the end record, whose offset field
  // is all ones (and its size, 4 entries' headers, is not).
  EXPECT_NE(records.find("small local 20 "), std::string::npos) << records;
  EXPECT_NE(records.find(" 5455:13 True central 20 "), std::string::npos) << records;
  EXPECT_NE(records.find("big local 45 ffffffff ffffffff 0001:16,5455:13 True central 45 ffffffff ffffffff "),
            std::string::npos)
      << records;
  EXPECT_NE(records.find("packed.gz local 45 ffffffff ffffffff 0001:16,5455:13 True central 45 ffffffff ffffffff "),
            std::string::npos)
      << records;
  EXPECT_NE(records.find("late.gz local 45 a a 5455:13 True central 45 a a ffffffff 0001:8,5455:5 True True\n"),
            std::string::npos)
      << records;
  EXPECT_EQ(records.find("False"), std::string::npos) << records;
  EXPECT_NE(records.find("zip64 end True True True "), std::string::npos) << records;
  EXPECT_NE(records.find("ffffffff None\n"), std::string::npos) << records;
}

// The real limit: a 32-bit field holds sizes and offsets up to 0xFFFFFFFE.
// The largest sheet a workbook may hold (1,048,576 rows of 16,384 columns)
// is far past it; a sheet of 1,048,575 rows of 92 numbers (some 4.6 GB of
// cells of 48 bytes) is past it too.
TEST(ZipWriter, TheRealLimitIsWhereThe32BitFieldsEnd) {
  ASSERT_EQ(Zip64Threshold(), 0xFFFFFFFFu);
  EXPECT_FALSE(NeedsZip64(0xFFFFFFFEu));
  EXPECT_TRUE(NeedsZip64(0xFFFFFFFFu));
  EXPECT_TRUE(NeedsZip64(std::uint64_t{1048575} * 92 * 48));
  // A source whose deflated data may reach the limit reserves room for it;
  // one of half the limit does not.
  EXPECT_FALSE(LocalHeaderNeedsZip64(0x7FFFFFFFu));
  EXPECT_TRUE(LocalHeaderNeedsZip64(0xF0000000u));
  EXPECT_TRUE(LocalHeaderNeedsZip64(0x1'0000'0000u));
  // The bound: 9 bits a byte at most, and the blocks' heads.
  const std::uint64_t largest = (0xFFFFFFFFull - 64) * 1024 / (1024 + 128 + 1);
  EXPECT_FALSE(LocalHeaderNeedsZip64(largest - 8));
  EXPECT_TRUE(LocalHeaderNeedsZip64(largest + 8));
}

}  // namespace
