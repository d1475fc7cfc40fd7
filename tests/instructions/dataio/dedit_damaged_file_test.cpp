// Damaged native files on the editing path. Each fixture is a sound file
// with one field of its header, a directory entry, a data record or the
// free list overwritten. DEDIT refuses a damaged file with 1828 before it
// makes a record or reads a value, and leaves nothing open; a change that
// leaves a sound file is edited as any other, and SAVE keeps every series
// it was not asked to change.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "dataio/dedit_file.h"
#include "dataio/zolt_core.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using SeriesValues = std::map<std::string, std::vector<double>>;

std::vector<double> Ramp(int n, double from) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

// One field overwritten: `width` bytes (4 or 2) at `offset` of `record`.
struct Damage {
  const char* what;
  std::int32_t record;
  int offset;
  std::int32_t value;
  int width = 4;
};

class DeditDamagedFileTest : public WithSeriesLanguage<InterpreterTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
    CurrentUnitSettings().defaultFolder = dir.path();
    RunProgram("ALLOCATE 5\nSET x = 10*T\n");
    ASSERT_FALSE(RunState().stoppedOnError) << sink.All();
    sound_ = SoundFile();
  }
  void TearDown() override {
    DiscardDedit();
    WithSeriesLanguage::TearDown();
  }

  // A (40 quarterly values: entry 2, data 3 and 4), B (10 values: entry 5,
  // data 6), and the records of a deleted series C on the free list, its
  // entry 7 before its data 8. Eight records in use, all of them in the
  // file, as the engine writes them.
  std::string SoundFile() {
    const std::string path = dir.path() + "/sound.zol";
    const int mode = unitmode::kWrite | unitmode::kCreate | unitmode::kBinary | unitmode::kGiveUp;
    UNIT* unit = OpenUnit("ZOLMAKE", path, mode);
    EXPECT_GE(unit->Open(mode, 0), 1);
    {
      ZOLTCore core;
      core.Attach(unit);
      core.InitNewFile(4);
      CalendarScheme quarterly;
      quarterly.scheme = kSchemePeriodsPerYear;
      quarterly.periods = 4;
      quarterly.startYear = 1990;
      quarterly.startPeriod = 1;
      for (const auto& [name, values] : Original()) {
        core.NewEntry(0);
        core.SetName(name.c_str());
        core.SetDates(quarterly);
        core.WriteValues(static_cast<int>(values.size()), values.data());
      }
      core.NewEntry(0);
      core.SetName("C");
      core.WriteValues(5, Ramp(5, -5).data());
      core.Flush();
      core.SelectEntry(7);
      core.DeleteEntry();
      core.Flush();
    }
    unit->Close();
    DeleteUnit(unit);
    return testsupport::ReadFile(path);
  }
  static SeriesValues Original() { return {{"A", Ramp(40, 1)}, {"B", Ramp(10, 100)}}; }

  std::string Damaged(const Damage& d) const {
    std::string bytes = sound_;
    const std::size_t at = static_cast<std::size_t>(d.record - 1) * 256 + static_cast<std::size_t>(d.offset);
    if (d.width == 2) {
      const auto v = static_cast<std::int16_t>(d.value);
      std::memcpy(bytes.data() + at, &v, sizeof v);
    } else {
      std::memcpy(bytes.data() + at, &d.value, sizeof d.value);
    }
    return bytes;
  }

  // Runs a piece of program; the number of the error it stopped on, else 0.
  int Run(const std::string& text) {
    sink.lines.clear();
    // Each piece is a batch file read through a unit of its own.
    const std::string name = "STEP" + std::to_string(++steps_);
    const std::string path = Write(name + ".zpf", text);
    UNIT* unit = UnitTable::FindUnit(name.c_str(), UnitTable::kCreate);
    unit->SetMode(unitmode::kCarryMode);
    unit->SetFileName(path);
    unit->Device()->SetHandle(OpenDiskFile(path.c_str(), 0));
    PushUnitSource(unit, sourceflag::kBatchFile);
    RunInterpreter();
    return RunState().stoppedOnError ? LastMessageNumber() : 0;
  }

  // Every series of the open file and its values.
  static SeriesValues Contents() {
    SeriesValues contents;
    Dedit& dedit = *CurrentDedit();
    for (DeditSeries& record : dedit.Records())
      if (!record.deleted) contents[record.name] = dedit.LoadValues(record);
    return contents;
  }

  // Lists, prints, extends A, adds NEWS, saves and opens the file again:
  // what it holds then.
  SeriesValues EditCycle(const std::string& name) {
    EXPECT_EQ(Run("CATALOG(FULL)\n"), 0) << sink.All();
    UNIT* copy = UnitTable::FindUnit("COPY", UnitTable::kCreate);
    copy->SetFileName(dir.Write(name + ".prn", ""));
    EXPECT_EQ(Run("PRTSER(UNIT=COPY)\n"), 0) << sink.All();
    copy->Close();
    EXPECT_EQ(Run("UPDATE a\n-1 -2\n"), 0) << sink.All();
    EXPECT_EQ(Run("INCLUDE news x\n"), 0) << sink.All();
    EXPECT_EQ(Run("SAVE\nQUIT\n"), 0) << sink.All();
    EXPECT_EQ(Run("DEDIT " + name + ".zol\n"), 0) << "the saved file is sound: " << sink.All();
    return CurrentDedit() ? Contents() : SeriesValues();
  }

  // The file before and after the edit cycle: the series it held, A two
  // values longer, and NEWS.
  void ExpectEditedWithNothingLost(const std::string& name, const SeriesValues& before) {
    SeriesValues expected = before;
    expected["A"].push_back(-1);
    expected["A"].push_back(-2);
    expected["NEWS"] = {10, 20, 30, 40, 50};
    EXPECT_EQ(EditCycle(name), expected);
  }

  // Each damaged file is either refused with 1828 and left as it was, or
  // runs the edit cycle with nothing lost; both must happen.
  void ExpectEachRefusedOrEdited(const std::vector<Damage>& damages) {
    int refused = 0, edited = 0;
    for (const Damage& d : damages) {
      SCOPED_TRACE(testing::Message() << "record " << d.record << " offset " << d.offset << " = " << d.value);
      const std::string bytes = Damaged(d);
      if (bytes == sound_) continue;
      const std::string path = dir.Write("swept.zol", bytes);
      const int error = Run("DEDIT swept.zol\n");
      if (error != 0) {
        EXPECT_EQ(error, 1828) << sink.All();
        EXPECT_EQ(testsupport::ReadFile(path), bytes);
        ++refused;
        continue;
      }
      ++edited;
      ExpectEditedWithNothingLost("swept", Contents());
      DiscardDedit();
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(edited, 0);
  }

  std::string sound_;
  int steps_ = 0;
};

TEST_F(DeditDamagedFileTest, SoundFileRunsTheWholeEditCycle) {
  dir.Write("sound.zol", sound_);
  ASSERT_EQ(Run("DEDIT sound.zol\n"), 0) << sink.All();
  ASSERT_NE(CurrentDedit(), nullptr) << sink.All();
  ASSERT_EQ(Contents(), Original());
  ExpectEditedWithNothingLost("sound", Original());
}

TEST_F(DeditDamagedFileTest, DamagedCountsAndLinksAreRefusedBeforeAnythingIsRead) {
  // Header offsets: 6 series, 22 records in use, 30 first entry, 34 free
  // head, 38 last entry. Entry offsets: 0 previous, 4 next, 12 first data,
  // 42 scheme, 44 periods, 56 observations. Data offsets: 0 previous, 4 next.
  for (const Damage& d : {
           Damage{"negative series count", 1, 6, -1},
           Damage{"series count INT_MIN", 1, 6, kMin},
           Damage{"series count INT_MAX", 1, 6, kMax},
           Damage{"one series more than the directory holds", 1, 6, 3},
           Damage{"no records in use", 1, 22, 0},
           Damage{"negative records in use", 1, 22, -1},
           Damage{"records in use past the file's end", 1, 22, 9},
           Damage{"free list past the records in use", 1, 22, 7},
           Damage{"records in use INT_MAX", 1, 22, kMax},
           Damage{"directory starting at the header", 1, 30, 1},
           Damage{"directory starting at its second entry", 1, 30, 5},
           Damage{"directory starting past the file's end", 1, 30, 99},
           Damage{"free list starting at a live entry", 1, 34, 2},
           Damage{"free list starting in a live data chain", 1, 34, 6},
           Damage{"free list starting past the file's end", 1, 34, 99},
           Damage{"free list starting at a negative record", 1, 34, -5},
           Damage{"last entry not the directory's last", 1, 38, 2},
           Damage{"directory looping on its first entry", 2, 4, 2},
           Damage{"directory leading into a data record", 2, 4, 3},
           Damage{"directory cut after its first entry", 2, 4, 0},
           Damage{"directory leading into the free list", 5, 4, 7},
           Damage{"first entry naming a previous one", 2, 0, 5},
           Damage{"data chain shared with another series", 2, 12, 6},
           Damage{"data chain missing for a count", 2, 12, 0},
           Damage{"data chain at a negative record", 2, 12, -1},
           Damage{"data chain past the file's end", 2, 12, kMax},
           Damage{"negative observation count", 2, 56, -1},
           Damage{"observation count INT_MIN", 2, 56, kMin},
           Damage{"observation count INT_MAX", 2, 56, kMax},
           Damage{"observation count past the chain", 2, 56, 63},
           Damage{"observation count short of the chain", 2, 56, 31},
           Damage{"data chain of a series without observations", 5, 56, 0},
           Damage{"data chain looping on itself", 3, 4, 3},
           Damage{"data chain leading into another series", 3, 4, 6},
           Damage{"data chain leading into the free list", 4, 4, 8},
           Damage{"data record naming the wrong previous one", 4, 0, 0},
           Damage{"free list looping on itself", 7, 4, 7},
           Damage{"free list leading into a live entry", 8, 4, 2},
           Damage{"free list leading into a live data chain", 8, 4, 4},
           Damage{"free list looping back to its head", 8, 4, 7},
           Damage{"free list leading past the file's end", 8, 4, 99},
           Damage{"zero periods per year", 2, 44, 0},
           Damage{"unknown date scheme", 5, 42, 99, 2},
       }) {
    SCOPED_TRACE(d.what);
    const std::string bytes = Damaged(d);
    const std::string path = dir.Write("damaged.zol", bytes);
    EXPECT_EQ(Run("DEDIT damaged.zol\n"), 1828) << sink.All();
    EXPECT_EQ(CurrentDedit(), nullptr) << "nothing is left open";
    for (const char* instruction : {"CATALOG(FULL)\n", "PRTSER\n", "UPDATE a\n1 2\n", "INCLUDE news x\n", "SAVE\n"})
      EXPECT_EQ(Run(instruction), 1829) << instruction;
    EXPECT_EQ(testsupport::ReadFile(path), bytes) << "the file is left as it was";
  }
}

TEST_F(DeditDamagedFileTest, ChangesThatLeaveASoundFileAreEdited) {
  SeriesValues shorter = Original();
  shorter["A"].resize(35);
  struct Sound {
    Damage damage;
    SeriesValues contents;
  };
  for (const Sound& s : {
           Sound{{"reserved header word", 1, 26, 12345}, Original()},
           Sound{{"free list dropped", 1, 34, 0}, Original()},
           Sound{{"free entry's previous link", 7, 0, kMin}, Original()},
           Sound{{"free entry's own count", 7, 56, kMax}, Original()},
           Sound{{"comment count beyond two", 2, 68, 1000, 2}, Original()},
           Sound{{"observation count within the chain's records", 2, 56, 35}, shorter},
       }) {
    SCOPED_TRACE(s.damage.what);
    dir.Write("kept.zol", Damaged(s.damage));
    ASSERT_EQ(Run("DEDIT kept.zol\n"), 0) << sink.All();
    EXPECT_EQ(Contents(), s.contents);
    ExpectEditedWithNothingLost("kept", s.contents);
    DiscardDedit();
  }
}

TEST_F(DeditDamagedFileTest, EveryLinkAndCountOverwrittenIsRefusedOrEditedWithNothingLost) {
  // Each link and count field of the live records and of the free list,
  // set to every record number of the file and to values past any file.
  std::vector<std::pair<std::int32_t, int>> fields;
  for (int offset : {6, 22, 30, 34, 38}) fields.emplace_back(1, offset);
  for (std::int32_t entry : {2, 5, 7})
    for (int offset : {0, 4, 12, 56}) fields.emplace_back(entry, offset);
  for (std::int32_t data : {3, 4, 6, 8})
    for (int offset : {0, 4}) fields.emplace_back(data, offset);
  std::vector<std::int32_t> values = {kMin, -1, 1 << 24, kMax};
  for (std::int32_t n = 0; n <= 9; ++n) values.push_back(n);
  std::vector<Damage> damages;
  for (const auto& [record, offset] : fields)
    for (std::int32_t value : values) damages.push_back({"", record, offset, value});
  ExpectEachRefusedOrEdited(damages);
}

TEST_F(DeditDamagedFileTest, EveryDateFieldOverwrittenIsRefusedOrEditedWithNothingLost) {
  // B's date scheme, field by field: base day 32, panel kind 36, panel size
  // 38, scheme 42, periods 44, start year 50, period 52, day 54.
  const std::vector<std::int32_t> wide = {kMin, -1, 0, 1, 2, 7, 12, 366, 1 << 24, kMax};
  const std::vector<std::int32_t> narrow = {-32768, -1, 0, 1, 2, 3, 4, 5, 6, 7, 12, 32767};
  std::vector<Damage> damages;
  for (const auto& [offset, width] : {std::pair{32, 4}, std::pair{36, 2}, std::pair{38, 4}, std::pair{42, 2},
                                      std::pair{44, 4}, std::pair{50, 2}, std::pair{52, 2}, std::pair{54, 2}})
    for (std::int32_t value : width == 4 ? wide : narrow) damages.push_back({"", 5, offset, value, width});
  ExpectEachRefusedOrEdited(damages);
}

}  // namespace
