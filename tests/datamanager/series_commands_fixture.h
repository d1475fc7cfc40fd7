#pragma once
// The native file of the Series command tests, written from the record
// layouts in Python as series.zol, in the order C, A, B, Q: monthly C
// (2006:1-2007:12, 2001..2024), A (1990:1-1999:12, values 1..120, comment
// "First series"), B (1995:1-2004:12, 1001..1120, comments "Second series"
// and "from 1995") and quarterly Q (1990:1-1999:4, 3001..3040).
#include <string>

#include "tests/support/oracle.h"
#include "tests/support/zol_fixture.h"

inline constexpr const char* kSeriesCommandsFile =
    "write_zol('series.zol', [\n"
    "  ('C', 2, 12, 2006, 1, 1, 1, [2000.0 + t for t in range(1, 25)]),\n"
    "  ('A', 2, 12, 1990, 1, 1, 1, [float(t) for t in range(1, 121)]),\n"
    "  ('B', 2, 12, 1995, 1, 1, 1, [1000.0 + t for t in range(1, 121)]),\n"
    "  ('Q', 2, 4, 1990, 1, 1, 1, [3000.0 + t for t in range(1, 41)])])\n"
    // Comment lines: their count at byte 68, the lines at 86 and 166.
    "b = bytearray(open('series.zol', 'rb').read())\n"
    "comments = {'A': ['First series'], 'B': ['Second series', 'from 1995']}\n"
    "d, = struct.unpack_from('<i', b, 30)\n"
    "while d:\n"
    "    r = (d - 1) * 256\n"
    "    lines = comments.get(b[r + 16:r + 32].decode().strip(), [])\n"
    "    struct.pack_into('<h', b, r + 68, len(lines))\n"
    "    for i, line in enumerate(lines):\n"
    "        b[r + 86 + 80 * i:r + 166 + 80 * i] = line.ljust(80).encode()\n"
    "    d, = struct.unpack_from('<i', b, r + 4)\n"
    "open('series.zol', 'wb').write(b)\n";

inline void WriteSeriesCommandsFile(const std::string& folder) {
  testsupport::RunPython(std::string(testsupport::kPythonZolWriter) + "import os\nos.chdir('" + folder + "')\n" +
                         kSeriesCommandsFile);
}
