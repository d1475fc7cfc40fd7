// DATA and COPY with native binary data, run as programs in batch mode;
// Python's struct module writes the inputs and reads what COPY writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// The folder's path is pasted between single quotes in the script, so a path that holds a quote or
// a backslash would change what Python runs.
std::string Python(const ProgramFolder& folder, const std::string& script) {
  return testsupport::RunPython("import os, struct\nos.chdir('" + folder.path() + "')\n" + script);
}

TEST(BinaryData, TwelveDoublesAndFourBytesMoreGiveTwelveValues) {
  ProgramFolder folder;
  Python(folder,
         "v = [1.0 / (i + 3) - i for i in range(12)]\n"
         "open('z.bin', 'wb').write(struct.pack('<12d', *v) + b'\\x01\\x02\\x03\\x04')\n");
  const std::vector<double> want = testsupport::ParseNumbers(
      Python(folder, "print(' '.join(repr(x) for x in struct.unpack('<12d', open('z.bin', 'rb').read(96))))\n"));
  ASSERT_EQ(want.size(), 12u);
  const ProgramResult r = folder.Run(
      "OPEN DATA z.bin\n"
      "DATA(FORMAT=BIN,ORG=COL) 1 12 z\n"
      "DO t=1,12\n"
      "  DISPLAY \"z\" *.################ z(t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> got = TaggedNumbers(r.output, "z");
  ASSERT_EQ(got.size(), 12u) << r.output;
  // From i = 9 on the values lie between -8 and -11, where neighbouring doubles are about 1.8e-15
  // apart, so there only the very same double passes.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(got[i], want[i], 1e-15) << i;
}

// The values alone, as DATA(FORMAT=BIN) reads them back: no names before
// them.
TEST(BinaryData, CopyWritesTheDoublesAloneAndNAAsItsPattern) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "SET ab 1 3 = t/8.0\n"
      "SET ab 2 2 = %NA\n"
      "SET c 1 3 = -t\n"
      "OPEN COPY o.bin\n"
      "COPY(FORMAT=BIN,ORG=COL) 1 3 ab c\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Rows are interleaved, ab(1) c(1) ab(2) and so on, so byte 16 is where the NA of ab(2) starts.
  // A length of 6 * 8 = 48 leaves no room for anything but the values.
  const std::string parsed = Python(folder,
                                    "b = open('o.bin', 'rb').read()\n"
                                    "vals = struct.unpack_from('<6d', b, 0)\n"
                                    "na = struct.unpack_from('<Q', b, 16)[0]\n"
                                    "print(' '.join(repr(v) for v in vals), hex(na), len(b))\n");
  EXPECT_EQ(parsed, "0.125 -1.0 nan -2.0 0.375 -3.0 0xfff8000000000000 48\n");
}

// Over 12 MB (the rows of one load): the file is loaded in several blocks; a last row that stops
// short fills its first series only, and NaN reads as NA.
TEST(BinaryData, BlocksOfAFileLargerThanOneLoadGiveEveryValue) {
  ProgramFolder folder;
  // 3 * 600001 + 1 = 1800004 doubles make 14400032 bytes. The odd one out is x in row 600002, so
  // only the slice for x takes n + 1 values. Index 3 * 5 + 1 = 16 is y in row 6, and the test x ==
  // x drops that NaN from the sum. The fixed seed gives the same data on each run.
  const std::vector<double> want = testsupport::ParseNumbers(Python(
      folder,
      "import random\n"
      "random.seed(7)\n"
      "n = 600001\n"
      "v = [random.gauss(0.0, 1.0) for _ in range(3 * n + 1)]\n"
      "v[3 * 5 + 1] = float('nan')\n"
      "open('b.bin', 'wb').write(struct.pack('<%dd' % len(v), *v))\n"
      "s = [sum(v[j::3][:n + (1 if j == 0 else 0)]) for j in range(3)]\n"
      "s[1] = sum(x for x in v[1::3] if x == x)\n"
      "print(repr(s[0]), repr(s[1]), repr(s[2]), repr(v[3 * 600000 + 2]), repr(v[3 * n]))\n"));
  ASSERT_EQ(want.size(), 5u);
  // The end of the range is left open, so the file decides the lengths that INQUIRE reports:
  // 600002 for x, 600001 for z. y is summed with 0 in place of its missing value, as Python's sum
  // skips it. The last z and the last x are displayed on their own because a sum would not show
  // values stored in the wrong rows.
  const ProgramResult r = folder.Run(
      "OPEN DATA b.bin\n"
      "DATA(FORMAT=BIN,ORG=COL) 1 * x y z\n"
      "INQUIRE(SERIES=x) f1 l1\n"
      "INQUIRE(SERIES=z) f3 l3\n"
      "SST 1 600002 x>>sx\n"
      "SST 1 600001 %IF(%VALID(y),y,0)>>sy z>>sz\n"
      "DISPLAY \"n\" l1 l3 %VALID(y(6))\n"
      "DISPLAY \"s\" *.############ sx sy sz z(600001) x(600002)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "n"), (std::vector<double>{600002, 600001, 0})) << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "s");
  ASSERT_EQ(got.size(), 5u) << r.output;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(got[i], want[i], 1e-8) << i;
}

}  // namespace
