// The native data file: the engine's records, the writer's file checked by
// a reader written in Python from the record tables, reading old and
// hostile files, and failed writes.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>

#include "core/io/unit.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/zolt_core.h"
#include "dataio/zolt_native.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/zol_fixture.h"

namespace {

using namespace dataio_test;

// A device over bytes in memory that counts the reads of each record and
// can refuse every write.
class BytesDevice : public UNITDEVICE {
 public:
  // The position may land past the end: a later Write then fills the gap with zero bytes, while a
  // Read there returns 0. A target below zero is refused and leaves the position as it was.
  int Seek(long offset, int whence) override {
    const long base = whence == 0 ? 0 : whence == 1 ? position_ : static_cast<long>(bytes.size());
    if (base + offset < 0) return -1;
    position_ = base + offset;
    return 0;
  }
  // A read is all or nothing. One that would pass the end returns 0 and moves neither the position
  // nor the counters, so a short file looks like a failed read and never like a partial record.
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
    const std::size_t n = size * count;
    if (static_cast<std::size_t>(position_) + n > bytes.size()) return 0;
    std::memcpy(buffer, bytes.data() + position_, n);
    // The record is taken from where the read starts, before the position moves: byte 512 gives
    // 512 / 256 + 1 = 3. A read over several records counts for the first of them alone.
    ++reads[position_ / 256 + 1];
    position_ += static_cast<long>(n);
    return count;
  }
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    // The refusal comes before the bytes or the position change, so the same write can be tried
    // again once the flag is cleared.
    if (failWrites) return 0;
    const std::size_t n = size * count;
    // The file only ever grows here; writing over existing records keeps its length, which lets
    // tests compare the size with the records in use.
    if (static_cast<std::size_t>(position_) + n > bytes.size()) bytes.resize(static_cast<std::size_t>(position_) + n);
    std::memcpy(bytes.data() + position_, buffer, n);
    position_ += static_cast<long>(n);
    return count;
  }
  long Tell() override { return position_; }
  long Size() override { return static_cast<long>(bytes.size()); }
  int Put(int, const char*) override { return 0; }

  std::vector<std::uint8_t> bytes;
  std::map<long, int> reads;  // record number -> reads
  bool failWrites = false;

 private:
  long position_ = 0;
};

// Each test has one memory device behind unit_, and the engines and readers it makes all work on
// those bytes. Tests flush an engine before they look at the bytes, and drop it before they patch
// them, so that the next engine starts from the patched file.
class ZOLTFileTest : public DataioTest {
 protected:
  ZOLTFileTest() : unit_("ZOLTTEST") {
    device_ = new BytesDevice;
    unit_.SetDevice(device_);
  }
  BytesDevice& Bytes() { return *device_; }
  // Record numbers start at 1 and the offset is in bytes: record 3, offset 4 is byte 2 * 256 + 4 =
  // 516. Nothing checks the range, so the record must already be in the device's bytes.
  std::int32_t Field32(std::int32_t record, int offset) {
    return ZOLTGet32(device_->bytes.data() + (record - 1) * 256 + offset);
  }
  // This changes the device's bytes behind the engine's back. An engine that is already attached
  // is not told, so patch between engines.
  void SetField32(std::int32_t record, int offset, std::int32_t v) {
    ZOLTPut32(device_->bytes.data() + (record - 1) * 256 + offset, v);
  }
  // An engine on the unit, starting a new file.
  std::unique_ptr<ZOLTCore> NewFile() {
    auto core = std::make_unique<ZOLTCore>();
    core->Attach(&unit_);
    // The new header is still waiting to be written after this; the size and fields of the file
    // can be checked only after a Flush.
    core->InitNewFile(4);
    return core;
  }
  void AddSeries(ZOLTCore& core, const char* name, const std::vector<double>& values) {
    // The entry must come first, since the name, dates and values go to the current entry. In a
    // fresh file this also gives the entry the record just before its data: entry 2, data from 3.
    core.NewEntry(0);
    core.SetName(name);
    core.SetDates(PeriodsPerYear(4, 1990, 1));
    core.WriteValues(static_cast<int>(values.size()), values.data());
  }
  // Reads every series through the code-101 reader into a quarterly target.
  RecordingTarget ReadAll(int requested = -1, std::set<std::string> refused = {}) {
    // A new reader for each call starts from the file's first series. What it stored comes back in
    // the target, whose lists hold the accepted series only: with A refused, B is at index 0.
    std::unique_ptr<EBaseRead> reader(MakeDataReader(kFormatZOLT));
    reader->SetUnit(&unit_);
    RecordingTarget target(PeriodsPerYear(4, 1990, 1));
    target.requested = requested;
    target.refused = std::move(refused);
    reader->ReadSeries(target);
    return target;
  }
  std::string WriteTemp() {
    const std::string path = testing::TempDir() + "zolt_file_test.zol";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(device_->bytes.data()),
                                                static_cast<std::streamsize>(device_->bytes.size()));
    return path;
  }
  void LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The old bytes are replaced as a whole, and a file that cannot be opened leaves the device
    // empty. The device's position is not reset.
    device_->bytes.assign(std::istreambuf_iterator<char>(in), {});
  }

  UNIT unit_;
  BytesDevice* device_;
};

std::vector<double> Ramp(int n, double step) {
  std::vector<double> v;
  // Each value is a product and not a running sum, so rounding does not build up and value i is
  // exactly step * i as a double computes it. Ramp(40, 0.25) ends at 10, and n of 0 gives an empty
  // series.
  for (int i = 1; i <= n; ++i) v.push_back(step * i);
  return v;
}


std::string Joined(const std::vector<double>& values) {
  std::string s;
  char buffer[40];
  for (double v : values) {
    // A NaN would print as a word that hides its bits, so a missing value is written as the bit
    // pattern the file must hold.
    if (IsNA(v))
      s += " FFF8000000000000";
    else {
      // Seventeen significant digits tell any two doubles apart, so equal text means equal values.
      // The space in front lets the result follow the word "values" directly.
      std::snprintf(buffer, sizeof buffer, " %.17g", v);
      s += buffer;
    }
  }
  return s;
}

TEST_F(ZOLTFileTest, WriterFileMatchesTheRecordTablesReadIndependently) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  std::vector<double> y = Ramp(10, 1.0);
  // The fourth value of Y is missing, which puts the stored NA pattern in the middle of a record,
  // between ordinary values.
  y[3] = NAValue;
  VectorSource source({{"X", PeriodsPerYear(4, 1990, 1), Ramp(40, 0.25)}, {"Y", PeriodsPerYear(4, 1990, 3), y}});
  std::unique_ptr<EBaseCopy> writer(MakeDataWriter(kFormatZOLT));
  ASSERT_NE(writer, nullptr);
  writer->unit = &unit_;
  writer->Copy(source);

  const std::string path = WriteTemp();
  const std::string out = testsupport::RunPython("PATH = '" + path + "'\n" + testsupport::kPythonZolReader);
  // A record's 256 bytes hold two 4-byte links and 31 doubles: 8 + 31 * 8 = 256. X therefore needs
  // two data records, with 31 and 9 values, and Y needs one. With the header and two entries that
  // makes 6 records, or 1536 bytes.
  const std::string expected =
      "size 1536 tag ZOL4 count 2 inuse 6 first 2 last 5 free 0\n"
      "entry 2 [X               ] prev 0 next 5 data 3 scheme 2 periods 4 start 1990:1 n 40\n"
      "data 3 prev 0 next 4\n"
      "data 4 prev 3 next 0\n"
      "values" + Joined(Ramp(40, 0.25)) + "\n"
      "entry 5 [Y               ] prev 2 next 0 data 6 scheme 2 periods 4 start 1990:3 n 10\n"
      "data 6 prev 0 next 0\n"
      "values" + Joined(y) + "\n";
  EXPECT_EQ(out, expected);
}

TEST_F(ZOLTFileTest, HeaderCarriesNameDatesAndCommentsBack) {
  VectorSource source({{"growth", PeriodsPerYear(12, 2001, 7), Ramp(5, 1.0)}});
  source.titles = {"Monthly growth, seasonally adjusted"};
  std::unique_ptr<EBaseCopy> writer(MakeDataWriter(kFormatZOLT));
  writer->unit = &unit_;
  writer->titleLines = 1;
  writer->Copy(source);

  DataZOLT reader;
  reader.SetUnit(&unit_);
  ASSERT_EQ(reader.Open(), 1);
  SeriesHeader header;
  // NextSeries already leaves the name in the shared text, before ReadHeader fills the header; a
  // caller can accept or refuse a series by name at this point.
  ASSERT_EQ(reader.NextSeries(header), 1);
  EXPECT_STREQ(SharedText(), "GROWTH");
  reader.ReadHeader(header);
  EXPECT_STREQ(header.name, "GROWTH");
  EXPECT_EQ(reader.observations, 5);
  EXPECT_EQ(header.commentCount, 1);
  EXPECT_STREQ(header.comments[0], "Monthly growth, seasonally adjusted");
  EXPECT_STREQ(header.comments[1], "");
  // The dates come back in the reader's own fileDates and not in the header passed in.
  EXPECT_EQ(reader.fileDates.periods, 12);
  EXPECT_EQ(reader.fileDates.startYear, 2001);
  EXPECT_EQ(reader.fileDates.startPeriod, 7);
  EXPECT_EQ(reader.NextSeries(header), 0);
}

TEST_F(ZOLTFileTest, NewFileIsTheHeaderRecordAlone) {
  auto core = NewFile();
  core->Flush();
  ASSERT_EQ(Bytes().bytes.size(), 256u);
  EXPECT_EQ(std::memcmp(Bytes().bytes.data(), "ZOL4", 4), 0);
  EXPECT_EQ(Field32(1, 22), 1) << "records in use";
  // These are the series count (6), first entry (30), head of the free list (34) and last entry
  // (38). Zero means none, which cannot be mistaken for a record, as numbers start at 1.
  for (int offset : {6, 30, 34, 38}) EXPECT_EQ(Field32(1, offset), 0) << offset;
  EXPECT_FALSE(core->HeaderDirty());
}

TEST_F(ZOLTFileTest, ValuesFillWholeRecordsBeforeChainingAnother) {
  struct Case {
    int n;
    int records;
  };
  // Long series go out in runs of up to 256 records: a run's ends and a
  // last record that is full or holds one value.
  for (const Case c : {Case{1, 1}, Case{31, 1}, Case{32, 2}, Case{63, 3}, Case{93, 3}, Case{94, 4},
                       Case{31 * 256, 256}, Case{31 * 256 + 1, 257}, Case{31 * 257 + 1, 258},
                       Case{31 * 600 + 5, 601}}) {
    SCOPED_TRACE(c.n);
    // Each case starts from an empty device, so the entry is record 2 and the data start at record
    // 3 every time.
    Bytes().bytes.clear();
    auto core = NewFile();
    const std::vector<double> values = Ramp(c.n, -1.5);
    AddSeries(*core, "s", values);
    core->Flush();
    // The two extra records are the header and the entry. The data need n / 31 records, rounded
    // up: 63 values fill two records and put one value in a third.
    EXPECT_EQ(Field32(1, 22), 2 + c.records) << "records in use";
    EXPECT_EQ(Field32(2, 12), 3) << "first data record";
    for (int k = 0; k < c.records; ++k) {
      // The links must also hold across the joint between two runs: with 257 data records, record
      // 258 ends the first run and must point on to 259, which must point back to 258.
      EXPECT_EQ(Field32(3 + k, 0), k == 0 ? 0 : 2 + k) << "previous of " << 3 + k;
      EXPECT_EQ(Field32(3 + k, 4), k + 1 == c.records ? 0 : 4 + k) << "next of " << 3 + k;
    }
    core->SelectEntry(2);
    std::vector<double> back(values.size());
    core->ReadValues(c.n, back.data());
    EXPECT_EQ(back, values);
  }
}

TEST_F(ZOLTFileTest, DeletingTheOnlySeriesFreesItsRecordsForTheNextOne) {
  auto core = NewFile();
  AddSeries(*core, "a", Ramp(40, 1.0));  // entry 2, data 3 and 4
  core->Flush();
  core->SelectEntry(2);
  core->DeleteEntry();
  core->Flush();
  EXPECT_EQ(Field32(1, 6), 0) << "series";
  EXPECT_EQ(Field32(1, 30), 0) << "first";
  EXPECT_EQ(Field32(1, 38), 0) << "last";
  // Free list: the directory record, then the data chain.
  EXPECT_EQ(Field32(1, 34), 2);
  // Offset 4 is the link to the next record in entries and data records alike, and the free list
  // uses the same place. The data chain is thus joined on behind its entry: 2, 3, 4, then 0 for
  // the end.
  EXPECT_EQ(Field32(2, 4), 3);
  EXPECT_EQ(Field32(3, 4), 4);
  EXPECT_EQ(Field32(4, 4), 0);
  // Records are taken from the head of the free list: the entry gets 2 and the first data record
  // 3, which leaves 4 as the new head. The count of records in use does not fall on deletion, so
  // it is still 4 afterwards.
  core->NewEntry(0);
  EXPECT_EQ(core->CurrentEntry(), 2);
  core->WriteValues(3, Ramp(3, 1.0).data());
  EXPECT_EQ(core->FirstDataRecord(), 3);
  core->Flush();
  EXPECT_EQ(Field32(1, 22), 4) << "no record was added";
  EXPECT_EQ(Field32(1, 34), 4) << "the rest of the free list";
}

// A long series written where freed records wait takes them first, then
// new ones: its chain runs through both, and a failed write says so.
TEST_F(ZOLTFileTest, LongSeriesChainsThroughFreedAndNewRecords) {
  auto core = NewFile();
  AddSeries(*core, "a", Ramp(40, 1.0));  // entry 2, data 3 and 4
  AddSeries(*core, "b", Ramp(40, 2.0));  // entry 5, data 6 and 7
  core->Flush();
  core->SelectEntry(2);
  core->DeleteEntry();  // frees 2, 3 and 4
  core->Flush();
  const std::vector<double> values = Ramp(31 * 20 + 3, 0.5);
  AddSeries(*core, "c", values);
  core->Flush();
  EXPECT_EQ(Field32(1, 22), 7 + 19) << "three freed records reused, 18 added";
  core->CheckChains();
  const RecordingTarget back = ReadAll();
  // C comes after B although its entry reuses record 2: the directory follows its links, and a new
  // entry goes to the end of them whatever its record number.
  ASSERT_EQ(back.names, (std::vector<std::string>{"B", "C"}));
  std::vector<double> read;
  for (const auto& [entry, v] : back.stored[1]) read.push_back(v);
  EXPECT_EQ(read, values);

  AddSeries(*core, "d", {});
  core->NewEntry(0);
  core->SetName("e");
  core->SetDates(PeriodsPerYear(4, 1990, 1));
  // Writes start to fail only now, after the entry, name and dates are in place, so the error must
  // come from WriteValues itself, without waiting for a Flush.
  Bytes().failWrites = true;
  EXPECT_EQ(RaisedNumber([&] { core->WriteValues(31 * 10, values.data()); }), 1811);
  Bytes().failWrites = false;
}

TEST_F(ZOLTFileTest, OldFileReadsAsQuarterlyAndCopiesToTheCurrentVersion) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  // In the script below the third value is packed as a NaN and then overwritten, at byte 8 + 2 * 8
  // = 24, with the little-endian bytes of FFF8000000000000. That fixes the exact pattern, which
  // Python's own NaN would not.
  const std::string path = testing::TempDir() + "zolt_old_file.zol";
  // The 16-bit layout: header 'ZOLS', one entry in record 2, data in 3.
  testsupport::RunPython(
      "import struct\n"
      "h = bytearray(256); h[0:4] = b'ZOLS'\n"
      "struct.pack_into('<h', h, 6, 3)\n"
      "struct.pack_into('<h', h, 10, 1)\n"
      "struct.pack_into('<hhh', h, 18, 2, 0, 2)\n"
      "e = bytearray(256)\n"
      "struct.pack_into('<hh', e, 0, 0, 0)\n"
      "struct.pack_into('<h', e, 8, 3)\n"
      "e[10:18] = b'GDPQUART'\n"
      "struct.pack_into('<hhhhh', e, 20, 2, 4, 1991, 2, 1)\n"
      "struct.pack_into('<hh', e, 36, 5, 1)\n"
      "e[48:128] = b'Quarterly output'.ljust(80, b'\\0')\n"
      "d = bytearray(256)\n"
      "struct.pack_into('<hh', d, 0, 0, 0)\n"
      "struct.pack_into('<5d', d, 8, 1.5, 0.0, float('nan'), -2.25, 1e10)\n"
      "d[24:32] = bytes.fromhex('000000000000F8FF')\n"
      "open('" + path + "', 'wb').write(h + e + d)\n");
  LoadFile(path);
  RecordingTarget target = ReadAll();
  ASSERT_EQ(target.names, std::vector<std::string>{"GDPQUART"});
  // The file starts at 1991:2, five quarters after the target's 1990:1.
  const std::map<int, double>& got = target.stored[0];
  // Counting 1990:1 as entry 1, 1991:2 is entry 6. Five leading NA entries and the file's five
  // values make ten.
  ASSERT_EQ(got.size(), 10u);
  for (int entry = 1; entry <= 5; ++entry) EXPECT_TRUE(IsNA(got.at(entry))) << "before the file's start";
  EXPECT_EQ(got.at(6), 1.5);
  EXPECT_EQ(got.at(7), 0.0) << "a stored zero is a value";
  EXPECT_TRUE(IsNA(got.at(8)));
  EXPECT_EQ(got.at(9), -2.25);
  EXPECT_EQ(got.at(10), 1e10);

  ZOLTCore old;
  ASSERT_EQ(old.Attach(&unit_), 1);
  EXPECT_EQ(old.Version(), 3);
  // The copy needs a unit of its own, because the old engine goes on reading from unit_ while the
  // new file is written.
  UNIT copyUnit("ZOLTCOPY");
  auto* copyDevice = new BytesDevice;
  copyUnit.SetDevice(copyDevice);
  ZOLTCore copy;
  copy.Attach(&copyUnit);
  copy.InitNewFile(4);
  old.CopyAllSeriesTo(copy);
  ZOLTCore back;
  // Nobody flushes the copy, and it is still alive here, so CopyAllSeriesTo must itself leave a
  // complete file on the device.
  ASSERT_EQ(back.Attach(&copyUnit), 1);
  EXPECT_EQ(back.Version(), 4);
  ASSERT_EQ(back.NextEntry(), 1);
  // Both buffers have one byte more than the field, 16 and 80 characters, for the closing zero.
  char name[17], comment[81];
  back.GetName(name);
  // The engine gives the name padded to its full 16 characters; the reader above gives the same
  // name without the padding.
  EXPECT_STREQ(name, "GDPQUART        ");
  back.GetComment(0, comment);
  EXPECT_STREQ(comment, "Quarterly output");
  CalendarScheme dates;
  back.GetDates(dates);
  EXPECT_EQ(dates.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(dates.periods, 4);
  EXPECT_EQ(dates.startYear, 1991);
  EXPECT_EQ(dates.startPeriod, 2);
  double values[5];
  back.ReadValues(5, values);
  EXPECT_EQ(values[4], 1e10);
  EXPECT_EQ(back.NextEntry(), 0);
}

TEST_F(ZOLTFileTest, ValueKindsOfStoredBits) {
  struct Case {
    std::uint64_t bits;
    int kind;
  };
  // A pattern is missing when all its exponent bits are set, whatever the sign or the rest: both
  // infinities count as missing along with quiet and signalling NaNs. Zero and negative zero are
  // ordinary values.
  DataZOLT reader;
  for (const Case c : {Case{0, kReadReal}, Case{0x8000000000000000u, kReadReal}, Case{0x3FF0000000000000u, kReadReal},
                       Case{0xFFF8000000000000u, kReadMissing}, Case{0x7FF0000000000000u, kReadMissing},
                       Case{0x7FF8000000000001u, kReadMissing}, Case{0xFFF4000000000000u, kReadMissing},
                       Case{0xFFF0000000000000u, kReadMissing}}) {
    // The bits are copied as bytes, since passing a signalling NaN through a floating-point
    // operation could change it before the test.
    std::memcpy(&reader.value, &c.bits, sizeof c.bits);
    EXPECT_EQ(reader.ValueKind(), c.kind) << std::hex << c.bits;
  }
}

TEST_F(ZOLTFileTest, ARequestForOneSeriesReadsOnlyItsDataRecords) {
  auto core = NewFile();
  AddSeries(*core, "A", Ramp(40, 1.0));  // entry 2, data 3-4
  AddSeries(*core, "B", Ramp(40, 2.0));  // entry 5, data 6-7
  AddSeries(*core, "C", Ramp(40, 3.0));  // entry 8, data 9-10
  core->Flush();
  core.reset();
  // Building the file may have read records too; from here on only the reader's own reads are
  // counted.
  Bytes().reads.clear();
  RecordingTarget target = ReadAll(1, {"A", "C"});
  ASSERT_EQ(target.names, std::vector<std::string>{"B"});
  EXPECT_EQ(target.stored[0].at(40), 80.0);
  // Records 3 and 4 are the data of a refused series, passed over by its entry alone. Record 8 is
  // the entry of C: once the one requested series is found, the directory is not followed further.
  for (long r : {3, 4, 8, 9, 10}) EXPECT_EQ(Bytes().reads.count(r), 0u) << "record " << r;
  for (long r : {6, 7}) EXPECT_EQ(Bytes().reads[r], 1) << "record " << r;
}

TEST_F(ZOLTFileTest, TextFileIsNotNative) {
  const std::string text = "1990 1.5\n1991 2.5\n";
  Bytes().bytes.assign(text.begin(), text.end());
  EXPECT_EQ(RaisedNumber([&] { ReadAll(); }), 1827);
  ZOLTCore core;
  // Attach reports a foreign file by returning 0 and does not raise; the error 1827 above comes
  // from reading through the data reader.
  EXPECT_EQ(core.Attach(&unit_), 0);
}

TEST_F(ZOLTFileTest, HostileLinksStopAtOnce) {
  struct Case {
    const char* what;
    std::int32_t record;
    int offset;
    std::int32_t value;
  };
  // A: entry 2 with 100 values in 3-6; B: entry 7 with data 8.
  for (const Case c : {Case{"data chain 3 -> 4 -> 3", 4, 4, 3}, Case{"directory back to the first entry", 7, 4, 2},
                       Case{"link past the end of the file", 2, 12, 60}, Case{"link to the header", 3, 4, 1},
                       Case{"chain longer than the count", 8, 4, 3},
                       Case{"zero periods per year", 2, 44, 0}, Case{"negative series count", 1, 6, -1},
                       Case{"series count INT_MIN", 1, 6, std::numeric_limits<std::int32_t>::min()}}) {
    SCOPED_TRACE(c.what);
    Bytes().bytes.clear();
    auto core = NewFile();
    AddSeries(*core, "A", Ramp(100, 1.0));
    AddSeries(*core, "B", Ramp(10, 1.0));
    core->Flush();
    core.reset();
    // The file really has 8 records. With the count left at 8, the link to record 60 could be
    // refused by the count alone; at 64 it passes that test and has to be caught by the end of the
    // file.
    SetField32(1, 22, 64);  // records in use beyond the file's end
    SetField32(c.record, c.offset, c.value);
    EXPECT_EQ(RaisedNumber([&] { ReadAll(); }), 1828);
  }
}

TEST_F(ZOLTFileTest, ReservedWordsSurviveRewriting) {
  auto core = NewFile();
  AddSeries(*core, "a", Ramp(3, 1.0));
  core->Flush();
  core.reset();
  SetField32(1, 26, 0x1234567);
  SetField32(2, 8, -7);
  SetField32(2, 70, 99);
  ZOLTCore again;
  ASSERT_EQ(again.Attach(&unit_), 1);
  again.SelectEntry(2);
  again.SetName("renamed");
  // Renaming changes the entry, and adding another one changes its next link and the header's
  // counts, so both records holding the patched words are written again.
  again.NewEntry(0);  // header and the old last entry are written again
  again.Flush();
  EXPECT_EQ(Field32(1, 26), 0x1234567);
  EXPECT_EQ(Field32(2, 8), -7);
  EXPECT_EQ(Field32(2, 70), 99);
  // Entry 2 starts at byte 256 and its name is at offset 16, stored in capitals and padded with
  // blanks to 16 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes().bytes.data()) + 256 + 16, 16), "RENAMED         ");
}

TEST_F(ZOLTFileTest, LoopingFreeListIsNeverHandedOutTwice) {
  auto core = NewFile();
  AddSeries(*core, "a", Ramp(40, 1.0));
  core->Flush();
  core->SelectEntry(2);
  core->DeleteEntry();
  core->Flush();  // free list 2 -> 3 -> 4
  core.reset();
  SetField32(4, 4, 2);  // ... -> 2 again
  ZOLTCore again;
  ASSERT_EQ(again.Attach(&unit_), 1);
  std::vector<std::int32_t> taken;
  // The fourth call would hand out record 2 again and must raise instead. A number is kept only
  // after its call returns, so the list holds exactly the three records given out before the
  // error.
  EXPECT_EQ(RaisedNumber([&] {
              for (int i = 0; i < 5; ++i) taken.push_back(again.AllocateRecord());
            }),
            1828);
  EXPECT_EQ(taken, (std::vector<std::int32_t>{2, 3, 4}));
}

TEST_F(ZOLTFileTest, AllocationStopsBeforeTheOffsetWouldWrap) {
  auto core = NewFile();
  core->Flush();
  core.reset();
  // With an empty free list the next record is the count plus one, so the first call gives the
  // limit less 1, the last number allowed, and the second must be refused.
  SetField32(1, 22, kZOLTRecordLimit - 2);
  ZOLTCore full;
  ASSERT_EQ(full.Attach(&unit_), 1);
  EXPECT_EQ(full.AllocateRecord(), kZOLTRecordLimit - 1);
  EXPECT_EQ(RaisedNumber([&] { full.AllocateRecord(); }), 1833);
}

TEST_F(ZOLTFileTest, AllocationRefusesRecordsInUseNoRecordNumberCanFollow) {
  struct Case {
    std::int32_t inUse;
    int error;
  };
  // 0 or less would hand out the header or a record number below it.
  for (const Case c : {Case{0, 1828}, Case{-1, 1828}, Case{std::numeric_limits<std::int32_t>::min(), 1828},
                       Case{kZOLTRecordLimit - 1, 1833}, Case{std::numeric_limits<std::int32_t>::max(), 1833}}) {
    SCOPED_TRACE(c.inUse);
    Bytes().bytes.clear();
    auto core = NewFile();
    core->Flush();
    core.reset();
    SetField32(1, 22, c.inUse);
    ZOLTCore damaged;
    // Attach accepts a bad count, so the file can still be opened; the count is checked when a
    // record is asked for.
    ASSERT_EQ(damaged.Attach(&unit_), 1);
    EXPECT_EQ(RaisedNumber([&] { damaged.AllocateRecord(); }), c.error);
  }
}

TEST_F(ZOLTFileTest, FailedWritesRaiseAndStayDirty) {
  auto core = NewFile();
  Bytes().failWrites = true;
  EXPECT_EQ(RaisedNumber([&] { core->Flush(); }), 1811);
  // The header stays marked as unwritten after the error, so the same Flush can be repeated and
  // then writes the whole record.
  EXPECT_TRUE(core->HeaderDirty());
  Bytes().failWrites = false;
  core->Flush();
  EXPECT_FALSE(core->HeaderDirty());
  EXPECT_EQ(Bytes().bytes.size(), 256u);
}

}  // namespace

namespace {

std::map<int, std::uint64_t> StoredBits(const std::map<int, double>& stored) {
  std::map<int, std::uint64_t> bits;
  // Doubles would compare wrongly here: a NaN is not equal to itself, and zero equals negative
  // zero. As integers, two stores match only if every bit does.
  for (const auto& [entry, value] : stored) bits[entry] = std::bit_cast<std::uint64_t>(value);
  return bits;
}

CalendarScheme Undated() {
  CalendarScheme c;
  // Only the periods are set; the scheme keeps the value a new CalendarScheme has.
  c.periods = 1;
  return c;
}

}  // namespace

// Native files read by whole records into a target that takes runs store
// exactly what the value-by-value conversion stores, and stop with the same
// message where a record is damaged.
TEST_F(ZOLTFileTest, WholeRecordReadsStoreWhatTheStepsStore) {
  // A missing value with other bits than NAValue. Both ways of reading must turn it into NAValue
  // and not pass its own pattern on.
  const double otherNA = std::bit_cast<double>(0x7FF0000000000001ULL);
  // Long enough for several read chunks; the chunks (4096 values) meet a
  // record boundary at value 126977, the first of record 4098.
  const int kLong = 126976 + 62;
  struct Case {
    const char* what;
    CalendarScheme file, target;
    int count;       // values of series A (then B: 40 values)
    int last;        // the target's last entry
    // Data start at record 3, so data record k is record 2 + k of the file. For 2 + 4097, the 4096
    // data records before it hold 4096 * 31 = 126976 values, which is also 31 whole chunks of
    // 4096: the damage lies right behind a chunk's end.
    std::int32_t damagedRecord;  // whose previous link is broken; 0 none
    // Damage in the first data record stops the reading before any run is delivered, so that case
    // expects none. Conversion and a later start go value by value.
    bool runs;       // whether the whole-record path is taken
  };
  const CalendarScheme quarterly = PeriodsPerYear(4, 1990, 1);
  const Case cases[] = {
      {"same frequency", quarterly, quarterly, 300, 1000, 0, true},
      {"undated", Undated(), Undated(), 300, 1000, 0, true},
      {"undated, NA last", Undated(), Undated(), 31, 1000, 0, true},
      {"many chunks", Undated(), Undated(), kLong, kLong + 5, 0, true},
      {"converted", PeriodsPerYear(12, 1990, 1), quarterly, 300, 1000, 0, false},
      {"starts later", PeriodsPerYear(4, 1991, 1), quarterly, 300, 1000, 0, false},
      {"clipped range", quarterly, quarterly, 300, 100, 0, true},
      {"clipped at an NA", quarterly, quarterly, 300, 30, 0, true},
      {"damaged record", quarterly, quarterly, 300, 1000, 6, true},
      {"damaged undated", Undated(), Undated(), 300, 1000, 6, true},
      {"damaged first record", Undated(), Undated(), 300, 1000, 3, false},
      {"damaged at a chunk's end", Undated(), Undated(), kLong, kLong, 2 + 4097, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Values with NA patterns and the missing-value code 3 among them; the
    // 30th and the 31st value are NA.
    std::vector<double> a;
    for (int i = 1; i <= c.count; ++i)
      a.push_back(i % 31 == 0 ? NAValue : i % 30 == 0 ? otherNA : i % 7 == 0 ? 3.0 : i * 0.25 - 7);
    Bytes().bytes.clear();
    auto core = NewFile();
    for (const auto& [name, values] : {std::pair<const char*, const std::vector<double>&>{"A", a},
                                       std::pair<const char*, const std::vector<double>&>{"B", Ramp(40, 1.5)}}) {
      // The steps of AddSeries are repeated here because it would date each series quarterly from
      // 1990:1, and these cases need the file's own scheme.
      core->NewEntry(0);
      core->SetName(name);
      core->SetDates(c.file);
      core->WriteValues(static_cast<int>(values.size()), values.data());
    }
    core->Flush();
    core.reset();
    // Series A: entry 2, data from record 3 on.
    if (c.damagedRecord) SetField32(c.damagedRecord, 0, 1);
    RunTakingTarget runs(c.target, c.last);
    StepTakingTarget steps(c.target, c.last);
    std::string said[2];
    int raised[2];
    EDataTarget* targets[2] = {&runs, &steps};
    for (int k = 0; k < 2; ++k) {
      std::unique_ptr<EBaseRead> reader(MakeDataReader(kFormatZOLT));
      reader->SetUnit(&unit_);
      raised[k] = RaisedNumber([&] { reader->ReadSeries(*targets[k]); });
      // Text still waiting in the output line must reach the sink before it is compared, and the
      // sink is emptied afterwards so that the second target's messages are not mixed with the
      // first's.
      FlushOutputLine();
      said[k] = sink.All();
      sink.lines.clear();
    }
    EXPECT_EQ(raised[0], c.damagedRecord ? 1828 : 0);
    EXPECT_EQ(raised[0], raised[1]);
    EXPECT_EQ(said[0], said[1]);
    // This stops the test on a difference, as the loop below uses one index for both lists.
    // Damaged files are compared too: what was stored before the error must be the same.
    ASSERT_EQ(runs.stored.size(), steps.stored.size());
    for (std::size_t s = 0; s < runs.stored.size(); ++s)
      EXPECT_EQ(StoredBits(runs.stored[s]), StoredBits(steps.stored[s])) << "series " << s;
    EXPECT_EQ(runs.runs > 0, c.runs);
    if (!c.damagedRecord && c.file.scheme == c.target.scheme && c.runs) {
      // Against the values written: NA for every NA pattern and the code.
      const std::map<int, double>& got = runs.stored[0];
      // Entries beyond the target's last are not expected: with 300 values and a last entry of
      // 100, only the first 100 are checked.
      for (int i = 1; i <= std::min(c.count, c.last); ++i) {
        const double x = a[static_cast<std::size_t>(i - 1)];
        // The comparison with 3 also covers value 40, where the formula itself gives 40 * 0.25 - 7
        // = 3.
        const double want = IsNA(x) || x == 3 ? NAValue : x;
        if (!got.count(i)) {
          // A dated series may leave its final entry out when that is missing, as with value 300,
          // a multiple of 30, or with the range cut at 30. An undated series must store it, and a
          // gap anywhere else is an error.
          EXPECT_TRUE(IsNA(want) && i == std::min(c.count, c.last) && c.file.scheme != kSchemeUndated) << i;
          continue;
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.at(i)), std::bit_cast<std::uint64_t>(want)) << i;
      }
    }
  }
}
