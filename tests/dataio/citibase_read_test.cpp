// Citibase databases written by a small Python writer from the record
// layout: "citi.dir" with the highest name of each volume, and per volume a
// key file of name and record number pairs, an index file of 84-byte
// records (frequency code, start and end as (year - 1900) x 100 + period,
// the first value's position in 4-byte units from 1, a 72-byte
// description) and a data file of little-endian 4-byte reals. Programs run
// in batch mode with the CITIBASE setting naming the folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// Python that defines volume(stem, series, key_names=None): series are
// (name, frequency code, start, end, description, values, position or
// None for the next free one); key_names replaces the names of the key file.
const char* kWriter = R"(import struct
def volume(stem, series, key_names=None, lower=False):
    index, data, key, position = b'', b'', '', 1
    for i, (name, code, start, end, text, values, at) in enumerate(series):
        index += struct.pack('<BxhhxxI72s', code, start, end, position if at is None else at,
                             text.encode().ljust(72, b' '))
        data += struct.pack('<%df' % len(values), *values)
        position += len(values)
        key += '%s %d\n' % ((key_names or {}).get(name, name), i + 1)
    for ext, content in (('.IND', index), ('.DB', data), ('.KEY', key.encode())):
        open('db/' + (stem + ext).lower() if lower else 'db/' + stem + ext, 'wb').write(content)
)";

class CitibaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() + "/db");
    std::filesystem::create_directories(folder_.path() + "/config/Quenmark");
    folder_.Write("config/Quenmark/ZOLT.ini", "[Software\\Quenmark\\ZOLT]\nCITIBASE=" + folder_.path() + "/db\n");
  }
  // Runs the writer's calls in the folder, then writes the directory file.
  void WriteDatabase(const std::string& calls, const std::string& directoryFile, const std::string& lines) {
    testsupport::RunPython("import os\nos.chdir('" + folder_.path() + "')\n" + kWriter + calls);
    folder_.Write("db/" + directoryFile, lines);
  }
  ProgramResult Run(const std::string& body) {
    return folder_.Run("CALENDAR(Q) 1950 1\nALLOCATE 1955:4\n" + body);
  }
  ProgramFolder folder_;
};

const std::string kGdp = "('GDP', 4, 5201, 5304, 'Gross domestic product', [1012.3, 1020.7, 1031.9, 1043.1, 1050.25, "
                         "1061.4, 1072.6, 1084.05], None)";

TEST_F(CitibaseTest, AQuarterlySeriesReadsAsTheFloat32sWritten) {
  WriteDatabase("volume('CITI', [('CPI', 3, 5201, 5212, 'Prices', [float(m) for m in range(12)], None), " + kGdp +
                    "])\n",
                "citi.dir", "ZZZ\n");
  const ProgramResult run =
      Run("DATA(FORMAT=CITIBASE) / GDP\n"
          "DISPLAY \"v\" *.############ GDP(1952:1) GDP(1952:2) GDP(1952:3) GDP(1952:4) GDP(1953:1) GDP(1953:2) "
          "GDP(1953:3) GDP(1953:4)\nDISPLAY \"out\" GDP(1951:4) GDP(1954:1)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // 5201 to 5304: 1952 Q1 to 1953 Q4, eight values.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import numpy as np\n"
      "for x in np.array([1012.3, 1020.7, 1031.9, 1043.1, 1050.25, 1061.4, 1072.6, 1084.05], dtype=np.float32):\n"
      "    print(repr(float(x)))\n"));
  ASSERT_EQ(want.size(), 8u);
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "v"), want, 1e-14, 0, run.output);
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "out"), {NAN, NAN}, 0, 0, run.output);
}

TEST_F(CitibaseTest, TwoVolumesAreReadInNameOrderWhateverTheFileNamesCase) {
  for (bool lower : {false, true}) {
    SCOPED_TRACE(lower ? "lower-case files" : "upper-case files");
    std::filesystem::remove_all(folder_.path() + "/db");
    std::filesystem::create_directories(folder_.path() + "/db");
    const std::string flag = lower ? ", lower=True" : "";
    // Volume 1 holds the names up to GDP, volume 2 the rest; the key name
    // of more than 13 characters is looked up by its first 14.
    WriteDatabase("volume('CITI1', [" + kGdp + ", ('CPI', 3, 5201, 5203, 'Prices', [1.5, 2.5, 3.5], None)]" + flag +
                      ")\n"
                      "volume('CITI2', [('UNEMP', 5, 5001, 5003, 'Unemployment rate', [5.5, 6.25, 7.0], None), "
                      "('PRODUCTION', 4, 5401, 5402, 'Industrial production', [7.75, 8.5], None)], "
                      "key_names={'PRODUCTION': 'INDUSTRIALPRODUCTION'}" + flag + ")\n",
                  lower ? "citi.dir" : "CITI.DIR", "GDP\nZZZ\n");
    const ProgramResult run =
        Run("DATA(FORMAT=CITIBASE,VERBOSE) / UNEMP INDUSTRIALPRODU GDP\n"
            "DISPLAY \"v\" *.############ GDP(1953:4) UNEMP(1950:1) UNEMP(1952:4) INDUSTRIALPRODU(1954:2)\n");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const std::size_t gdp = run.output.find("Processing GDP\n  Gross domestic product\n");
    const std::size_t production = run.output.find("Processing INDUSTRIALPRODU\n  Industrial production\n");
    const std::size_t unemp = run.output.find("Processing UNEMP\n  Unemployment rate\n");
    ASSERT_NE(gdp, std::string::npos) << run.output;
    ASSERT_NE(production, std::string::npos) << run.output;
    ASSERT_NE(unemp, std::string::npos) << run.output;
    EXPECT_LT(gdp, production) << run.output;
    EXPECT_LT(production, unemp) << run.output;
    // Annual 1950 to 1952 placed in the quarters; float32 of the values
    // written, which these are exactly.
    testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "v"), {1084.05f, 5.5, 7.0, 8.5}, 1e-14, 0,
                               run.output);
  }
}

// The directory is read by each read: one rewritten during a run (two
// volumes become one) sends the next read to the volume it now names.
TEST_F(CitibaseTest, ADirectoryRewrittenDuringARunIsReadAgain) {
  WriteDatabase("volume('CITI1', [" + kGdp + "])\n"
                "volume('CITI2', [('UNEMP', 5, 5001, 5003, 'Unemployment rate', [5.5, 6.25, 7.0], None)])\n"
                "volume('CITI', [('UNEMP', 5, 5001, 5003, 'Unemployment rate', [9.5, 9.75, 10.0], None)])\n",
                "citi.dir", "GDP\nZZZ\n");
  const ProgramResult run = Run("DATA(FORMAT=CITIBASE) / UNEMP\nDISPLAY \"two\" UNEMP(1950:1)\n"
                                "DOS \"echo ZZZ > '" + folder_.path() + "/db/citi.dir'\"\n"
                                "DATA(FORMAT=CITIBASE) / UNEMP\nDISPLAY \"one\" UNEMP(1950:1)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "two"), {5.5}, 0, 0, run.output);
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "one"), {9.5}, 0, 0, run.output);
}

TEST_F(CitibaseTest, StoreImportsTheNamesRequestedInAnyCase) {
  WriteDatabase("volume('CITI1', [" + kGdp + "])\n"
                "volume('CITI2', [('UNEMP', 5, 5001, 5003, 'Unemployment rate', [5.5, 6.25, 7.0], None)])\n",
                "citi.dir", "GDP\nZZZ\n");
  const ProgramResult run = Run(
      "DECLARE VECTOR[STRING] wanted(2)\nCOMPUTE wanted(1) = \"unemp\"\nCOMPUTE wanted(2) = \"gdp\"\n"
      "DEDIT(NEW) out.zol\nSTORE(CONVERT=CITIBASE,REQUEST=wanted)\nSAVE\n"
      "OPEN DATA out.zol\nDATA(FORMAT=ZOL) / GDP UNEMP\n"
      "DISPLAY \"v\" *.############ GDP(1952:1) GDP(1953:4) UNEMP(1950:1) UNEMP(1952:4)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "v"), {1012.3f, 1084.05f, 5.5, 7.0}, 1e-14, 0,
                             run.output);
}

TEST_F(CitibaseTest, UnknownNamesWarnAndRecordsTheFilesCannotHoldAreRefused) {
  struct Case {
    std::string series, message;
  } cases[] = {
      {kGdp, "## 1830 Series NOPE is not on the data source"},
      // The first value, or the last, past the end of the data file.
      {"('GDP', 4, 5201, 5304, 'x', [1.0] * 8, 2)", "## 1819 The file is not a Citibase file"},
      {"('GDP', 4, 5201, 5304, 'x', [1.0] * 8, 100)", "## 1819 The file is not a Citibase file"},
      {"('GDP', 4, 5201, 5212, 'x', [1.0] * 8, None)", "## 1819 The file is not a Citibase file"},
      {"('GDP', 7, 5201, 5304, 'x', [1.0] * 8, None)", "## 1819 The file is not a Citibase file"},
  };
  for (const Case& c : cases) {
    WriteDatabase("volume('CITI', [" + c.series + "])\n", "citi.dir", "ZZZ\n");
    const ProgramResult run = Run("DATA(FORMAT=CITIBASE) / GDP NOPE\nDISPLAY \"reached\"\n");
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.series << "\n" << run.output;
  }
  // A record number past the index file.
  WriteDatabase("volume('CITI', [" + kGdp + "], key_names={'GDP': 'GDP 2\\nCPI'})\n", "citi.dir", "ZZZ\n");
  const ProgramResult past = Run("DATA(FORMAT=CITIBASE) / GDP\n");
  EXPECT_EQ(past.status, 1);
  EXPECT_NE(past.output.find("## 1819 The file is not a Citibase file"), std::string::npos) << past.output;
  // No directory file: nothing could be read, which must not pass quietly.
  std::filesystem::remove(folder_.path() + "/db/citi.dir");
  const ProgramResult none = Run("DATA(FORMAT=CITIBASE) / GDP\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.output.find("## 1803 File " + folder_.path() + "/db/citi.dir could not be opened"),
            std::string::npos)
      << none.output;
}

}  // namespace
