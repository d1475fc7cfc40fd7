// The ODBC reader against SQLite databases written by Python's sqlite3,
// reached through unixODBC and the SQLite ODBC driver: a private odbc.ini
// (ODBCSYSINI and ODBCINI point at the test's folder) names the driver by
// its path. Programs run in batch mode; the handle checks drive the reader
// in this process.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/unit_table.h"
#include "dataio/formats/odbc_read.h"
#include "dataio/shared_text.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace dataio_test {
namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Eight months of 2001, newest first in the table. GDP is NULL in June,
// the 21-character INDUSTRIAL_PRODUCTION in April; NOTE is text between
// them.
constexpr int kMonths = 8;
double Gdp(int month) { return month == 6 ? NAN : 100 + 0.25 * month; }
double Production(int month) { return month == 4 ? NAN : 50 - 1.5 * month; }

// The data source "zoltdb" over the database macro.db of the folder, made
// by the script.
void WriteSource(const ProgramFolder& folder, const std::string& script) {
  folder.Write("odbc.ini", "[zoltdb]\nDriver=" + std::string(kDriver) + "\nDatabase=" + folder.path() + "/macro.db\n");
  setenv("ODBCSYSINI", folder.path().c_str(), 1);
  setenv("ODBCINI", (folder.path() + "/odbc.ini").c_str(), 1);
  testsupport::RunPython("import sqlite3\ndb = sqlite3.connect('" + folder.path() + "/macro.db')\n" + script +
                         "db.commit()\n");
}

const char* kMacroTable =
    "db.execute('CREATE TABLE macro (DATE DATE, GDP DOUBLE, NOTE VARCHAR(20), INDUSTRIAL_PRODUCTION DOUBLE)')\n"
    "for m in range(8, 0, -1):\n"
    "    db.execute('INSERT INTO macro VALUES (?, ?, ?, ?)', ('2001-%02d-01' % m, None if m == 6 else 100 + 0.25 * m,\n"
    "               'month %d' % m, None if m == 4 else 50 - 1.5 * m))\n";

class ODBCProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  }
  // The values the program displays under the tags "G" and "P".
  static std::vector<double> Shown(const ProgramResult& run) {
    return testsupport::TaggedNumbers(run.output, {"G", "P"});
  }
  static std::string ShowBoth() {
    std::string g = "DISPLAY \"G\" *.######", p = "DISPLAY \"P\" *.######";
    for (int m = 1; m <= kMonths; ++m) {
      g += " GDP(2001:" + std::to_string(m) + ")";
      p += " INDUSTRIAL_PRODU(2001:" + std::to_string(m) + ")";
    }
    return g + "\n" + p + "\n";
  }
  static std::vector<double> Written() {
    std::vector<double> want;
    for (int m = 1; m <= kMonths; ++m) want.push_back(Gdp(m));
    for (int m = 1; m <= kMonths; ++m) want.push_back(Production(m));
    return want;
  }
  ProgramFolder folder_;
};

TEST_F(ODBCProgramTest, AMonthlyTableReadsExactlyInDateOrderWhicheverOrderTheRowsCome) {
  WriteSource(folder_, kMacroTable);
  for (const char* order : {"ASC", "DESC"}) {
    const ProgramResult run = folder_.Run(
        "CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC zoltdb\n"
        "DATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT * FROM macro ORDER BY DATE " + std::string(order) +
        "\") / GDP INDUSTRIAL_PRODU\n" + ShowBoth());
    ASSERT_EQ(run.status, 0) << order << "\n" << run.output << run.errors;
    // A NULL is NA, not the value of the row read before it.
    testsupport::ExpectAllNear(Shown(run), Written(), 0, 0, std::string(order) + "\n" + run.output);
  }
}

// A timestamp column dates the rows as a date column does; a time-of-day
// column beside it is read without error.
TEST_F(ODBCProgramTest, ATimestampColumnDatesTheRows) {
  WriteSource(folder_, std::string(kMacroTable) +
                           "db.execute('CREATE TABLE stamped (STAMP TIMESTAMP, AT TIME, GDP DOUBLE, "
                           "INDUSTRIAL_PRODUCTION DOUBLE)')\n"
                           "db.execute(\"INSERT INTO stamped SELECT DATE || ' 09:30:00', '09:30:00', GDP, "
                           "INDUSTRIAL_PRODUCTION FROM macro\")\n");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC zoltdb\n"
      "DATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT * FROM stamped ORDER BY STAMP DESC\") / GDP INDUSTRIAL_PRODU\n" +
      ShowBoth());
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  testsupport::ExpectAllNear(Shown(run), Written(), 0, 0, run.output);
}

TEST_F(ODBCProgramTest, TheQueryComesFromAUnitAndTheConnectionTextMayNameAUser) {
  WriteSource(folder_, kMacroTable);
  folder_.Write("query.sql", "SELECT DATE, GDP, INDUSTRIAL_PRODUCTION\n  FROM macro\n  ORDER BY DATE DESC\n"
                             "; the rest of this line and the lines after are no query\nDROP TABLE macro\n");
  // SQLite takes any user and password.
  for (const char* connection : {"zoltdb", "\"zoltdb|someone|secret\"", "\"zoltdb||\""}) {
    const ProgramResult run = folder_.Run("CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC " + std::string(connection) +
                                          "\nOPEN SQLTEXT query.sql\n"
                                          "DATA(FORMAT=ODBC,ORG=COL,QUERY=SQLTEXT) / GDP INDUSTRIAL_PRODU\n" +
                                          ShowBoth());
    ASSERT_EQ(run.status, 0) << connection << "\n" << run.output << run.errors;
    testsupport::ExpectAllNear(Shown(run), Written(), 0, 0, std::string(connection) + "\n" + run.output);
  }
}

TEST_F(ODBCProgramTest, StoreImportsTheQueryIntoTheEditedFile) {
  WriteSource(folder_, kMacroTable);
  folder_.Write("query.sql", "SELECT DATE, GDP, INDUSTRIAL_PRODUCTION FROM macro\n;\n");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC zoltdb\nOPEN SQLTEXT query.sql\n"
      "DEDIT(NEW) out.zol\nSTORE(CONVERT=ODBC,ORG=COL,QUERY=SQLTEXT)\nSAVE\n"
      "OPEN DATA out.zol\nDATA(FORMAT=ZOL) / GDP INDUSTRIAL_PRODU\n" + ShowBoth());
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  testsupport::ExpectAllNear(Shown(run), Written(), 0, 0, run.output);
}

TEST_F(ODBCProgramTest, ANullDateStopsTheReadInsteadOfRepeatingTheDateBefore) {
  WriteSource(folder_, std::string(kMacroTable) + "db.execute(\"UPDATE macro SET DATE = NULL WHERE NOTE = 'month 3'\")\n");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC zoltdb\n"
      "DATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT DATE, GDP FROM macro ORDER BY NOTE\") / GDP\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("## 1813 A date is expected in the date column, not Empty Cell (row 4)"),
            std::string::npos)
      << run.output;
}

// SQL promises no order without ORDER BY: SQLite gives the rows as they
// were inserted. Each is placed at its own date; a date inserted again is
// warning 1859 with the row it came in, and the row before it stays.
TEST_F(ODBCProgramTest, RowsInAnyOrderArePlacedByTheirDates) {
  WriteSource(folder_,
              "db.execute('CREATE TABLE q (d DATE, x DOUBLE)')\n"
              "for m in (3, 1, 4, 2, 6, 5, 8, 7):\n"
              "    db.execute('INSERT INTO q VALUES (?, ?)', ('2001-%02d-01' % m, 100 + 0.25 * m))\n"
              "db.execute(\"INSERT INTO q VALUES ('2001-02-01', 99)\")\n");
  std::string show = "DISPLAY \"G\" *.######";
  for (int m = 1; m <= kMonths; ++m) show += " X(2001:" + std::to_string(m) + ")";
  const ProgramResult run = folder_.Run("CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC zoltdb\n"
                                        "DATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT d, x FROM q\") / X\n" + show + "\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  std::vector<double> want;
  for (int m = 1; m <= kMonths; ++m) want.push_back(100 + 0.25 * m);
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, {"G"}), want, 0, 0, run.output);
  EXPECT_NE(run.output.find("## 1859 Date 2001:02 in row 10 was already read from an earlier row: this row is left out"),
            std::string::npos)
      << run.output;
}

// Warning 1878 tells of dates left unused over an undated workspace. A
// query that gives no rows has no dates to use: under a dated calendar it
// says nothing of the calendar, and the rows it would have held stay NA.
TEST_F(ODBCProgramTest, AnEmptyQueryUnderADatedCalendarDoesNotCallItUndated) {
  WriteSource(folder_, kMacroTable);
  const std::string query = "DATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT DATE, GDP FROM macro WHERE GDP > 1000\") / GDP\n";
  const ProgramResult dated = folder_.Run("CALENDAR(M) 2001 1\nALLOCATE 2001:8\nOPEN ODBC zoltdb\n" + query +
                                          "DISPLAY \"done\"\n");
  ASSERT_EQ(dated.status, 0) << dated.output << dated.errors;
  EXPECT_EQ(dated.output.find("## 1878"), std::string::npos) << dated.output;
  // The same table with rows, over an undated workspace, still warns.
  const ProgramResult undated = folder_.Run(
      "ALLOCATE 8\nOPEN ODBC zoltdb\nDATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT DATE, GDP FROM macro\") / GDP\n");
  ASSERT_EQ(undated.status, 0) << undated.output << undated.errors;
  EXPECT_NE(undated.output.find("## 1878 The file's dates were not used"), std::string::npos) << undated.output;
}

TEST_F(ODBCProgramTest, FailuresAreNumberedErrors) {
  WriteSource(folder_, kMacroTable);
  struct Case {
    std::string program, message;
  } cases[] = {
      {"OPEN ODBC zoltdb\nDATA(FORMAT=ODBC) / GDP\n",
       "## 210 DATA(FORMAT=ODBC) needs SQL=SQL string or QUERY=unit with directives"},
      {"DATA(FORMAT=ODBC,SQL=\"SELECT GDP FROM macro\") / GDP\n", "## 1804 Unit ODBC does not exist"},
      {"OPEN ODBC zoltdb\nDATA(FORMAT=ODBC,SQL=\"SELECT GDP FROM nowhere\") / GDP\n",
       "no such table: nowhere (1)\n## 1849 The ODBC data source refused the request; the driver's message is above"},
      {"OPEN ODBC nosource\nDATA(FORMAT=ODBC,SQL=\"SELECT GDP FROM macro\") / GDP\n",
       "Data source name not found"},
      // Reading the query rewinds its unit: the program itself cannot be it.
      {"OPEN ODBC zoltdb\nDATA(FORMAT=ODBC,QUERY=INPUT) / GDP\n",
       "## 1837 The data of this format must come from a file of its own"},
      // STORE reads its options as DATA does, and names itself as written.
      {"OPEN ODBC zoltdb\nDEDIT(NEW) out.zol\nSTORE(CONVERT=ODBC)\n",
       "## 210 STORE(CONVERT=ODBC) needs SQL=SQL string or QUERY=unit with directives"},
      {"OPEN ODBC zoltdb\nDEDIT(NEW) out.zol\nSTORE(CONVERT=ODBC,QUERY=INPUT)\n",
       "## 1837 The data of this format must come from a file of its own"},
  };
  for (const Case& c : cases) {
    const ProgramResult run = folder_.Run("CALENDAR(M) 2001 1\nALLOCATE 2001:8\n" + c.program);
    EXPECT_EQ(run.status, 1) << c.program;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.program << "\n" << run.output;
  }
}

// The reader driven in this process, over the same kind of source.
class ODBCReaderTest : public DataioTest {
 protected:
  void SetUp() override {
    DataioTest::SetUp();
    if (!std::filesystem::exists(kDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    WriteSource(folder_, kMacroTable);
    AssignUnit("ODBC", "zoltdb", 0);
  }
  void TearDown() override {
    if (UNIT* unit = UnitTable::FindUnit("ODBC", UnitTable::kIfPresent)) DeleteUnit(unit);
    DataioTest::TearDown();
  }
  static int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
      while (readdir(d)) ++n;
      closedir(d);
    }
    return n;
  }
  ProgramFolder folder_;
};

TEST_F(ODBCReaderTest, AResultWithoutRowsGivesTheNamesThenTheEnd) {
  DataODBC reader;
  reader.SetSpecification("SELECT DATE, GDP, NOTE FROM macro WHERE GDP > 1000");
  ASSERT_EQ(reader.Open(), 1);
  std::vector<std::string> labels;
  int kind = 0, row = -1, column = -1;
  while (reader.NextCell(kind, row, column) == kReadLabel) {
    EXPECT_EQ(row, 0);
    labels.push_back(SharedText());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"DATE", "GDP", "NOTE"}));
  EXPECT_EQ(kind, kReadEndOfData);
  EXPECT_TRUE(reader.hasDateColumn);
  reader.Close();
}

// A time of day is text: it has no date to place it.
TEST_F(ODBCReaderTest, TimestampsAreDatesTextIsLabelsAndOtherTypesAreReals) {
  WriteSource(folder_,
              "db.execute('CREATE TABLE kinds (T TIMESTAMP, N INTEGER, S TEXT, V VARCHAR(5), H TIME, D DATE)')\n"
              "db.execute(\"INSERT INTO kinds VALUES ('2001-02-03 04:05:06', 7, 'some text', '12', '13:14:15', "
              "'1999-12-31')\")\n");
  DataODBC reader;
  reader.SetSpecification("SELECT * FROM kinds");
  ASSERT_EQ(reader.Open(), 1);
  struct Cell {
    int kind;
    std::string text;
    double value;
  };
  std::vector<Cell> got;
  int kind = 0, row = 0, column = 0;
  while (reader.NextCell(kind, row, column) != kReadEndOfData) {
    if (row == 0) continue;
    got.push_back({kind, kind == kReadReal ? "" : SharedText(), kind == kReadReal ? reader.value : 0});
  }
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].kind, kReadYearMonthDayDate);
  EXPECT_EQ(got[0].text, "2001/02/03");
  EXPECT_EQ(got[1].kind, kReadReal);
  EXPECT_EQ(got[1].value, 7.0);
  EXPECT_EQ(got[2].kind, kReadLabel);
  EXPECT_EQ(got[2].text, "some text");
  // A character column stays text even when it holds a number.
  EXPECT_EQ(got[3].kind, kReadLabel);
  EXPECT_EQ(got[3].text, "12");
  EXPECT_EQ(got[4].kind, kReadLabel);
  EXPECT_EQ(got[4].text, "13:14:15");
  EXPECT_EQ(got[5].kind, kReadYearMonthDayDate);
  EXPECT_EQ(got[5].text, "1999/12/31");
  reader.Close();
}

TEST_F(ODBCReaderTest, EveryHandleIsReleasedWhenAStepFails) {
  // A connection still held keeps the database file open.
  const int before = OpenDescriptors();
  for (int i = 0; i < 3; ++i) {
    DataODBC reader;
    reader.SetSpecification("SELECT GDP FROM nowhere");
    EXPECT_EQ(RaisedNumber([&] { reader.Open(); }), 1849);
    EXPECT_EQ(OpenDescriptors(), before) << "after failure " << i + 1 << ", with the reader not yet deleted";
  }
  DataODBC reader;
  reader.SetSpecification("SELECT GDP FROM macro");
  ASSERT_EQ(reader.Open(), 1);
  EXPECT_GT(OpenDescriptors(), before);
  reader.Close();
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace dataio_test
