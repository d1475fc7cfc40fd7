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

// Puts the imports and a chdir into the test's folder before the script, so that the script and
// the program name the same files without a path. The result is what the script printed, final
// newline included.
std::string Python(const ProgramFolder& folder, const std::string& script) {
  return testsupport::RunPython("import os, struct\nos.chdir('" + folder.path() + "')\n" + script);
}

// The file has 12 * 8 + 4 = 100 bytes: the last four are too few for a double and must not make
// the run fail.
TEST(BinaryData, TwelveDoublesAndFourBytesMoreGiveTwelveValues) {
  ProgramFolder folder;
  Python(folder,
         "v = [1.0 / (i + 3) - i for i in range(12)]\n"
         "open('z.bin', 'wb').write(struct.pack('<12d', *v) + b'\\x01\\x02\\x03\\x04')\n");
  // struct.unpack takes exactly the 96 bytes of twelve doubles and raises on all 100, hence
  // read(96).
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
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(got[i], want[i], 1e-15) << i;
}

TEST(BinaryData, CopyWritesNamesThenDoublesAndNAAsItsPattern) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "SET ab 1 3 = t/8.0\n"
      "SET ab 2 2 = %NA\n"
      "SET c 1 3 = -t\n"
      "OPEN COPY o.bin\n"
      "COPY(FORMAT=BIN,ORG=COL) 1 3 ab c\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Each name is a two-byte little-endian length and its letters, 4 + 3 = 7 bytes here, so the
  // doubles start at p = 7. They lie row by row, ab then c, which puts the NA of ab(2) third, at p
  // + 16. Its bits are read as an integer because repr prints nan for any NaN.
  const std::string parsed = Python(folder,
                                    "b = open('o.bin', 'rb').read()\n"
                                    "out, p = [], 0\n"
                                    "for _ in range(2):\n"
                                    "    n = struct.unpack_from('<H', b, p)[0]; p += 2\n"
                                    "    out.append(b[p:p + n].decode()); p += n\n"
                                    "vals = struct.unpack_from('<6d', b, p)\n"
                                    "na = struct.unpack_from('<Q', b, p + 16)[0]\n"
                                    "print(' '.join(out), ' '.join(repr(v) for v in vals), hex(na), len(b) - p)\n");
  EXPECT_EQ(parsed, "AB C 0.125 -1.0 nan -2.0 0.375 -3.0 0xfff8000000000000 48\n");
}

}  // namespace
