#pragma once
// Native data files (.zol) seen from Python alone, written from the record
// layouts of the file: a reader that prints every record it walks, and a
// writer that makes fixtures for the readers of the system.
#include <string>

#include "tests/support/oracle.h"

namespace testsupport {

// Written from the record layouts alone: header, directory walk, data
// chains, values as %.17g and the raw bits of missing values.
inline constexpr const char* kPythonZolReader =
    "import struct\n"
    "b = open(PATH, 'rb').read()\n"
    "rec = lambda n: b[(n - 1) * 256:n * 256]\n"
    "h = rec(1)\n"
    "count, = struct.unpack_from('<i', h, 6)\n"
    "inuse, = struct.unpack_from('<i', h, 22)\n"
    "first, free, last = struct.unpack_from('<iii', h, 30)\n"
    "print('size', len(b), 'tag', h[:4].decode(), 'count', count, 'inuse', inuse,\n"
    "      'first', first, 'last', last, 'free', free)\n"
    "d = first\n"
    "while d:\n"
    "    r = rec(d)\n"
    "    prev, nxt, res, fd = struct.unpack_from('<iiii', r, 0)\n"
    "    name = r[16:32].decode()\n"
    "    scheme, = struct.unpack_from('<h', r, 42)\n"
    "    periods, = struct.unpack_from('<i', r, 44)\n"
    "    year, period = struct.unpack_from('<hh', r, 50)\n"
    "    n, = struct.unpack_from('<i', r, 56)\n"
    "    print('entry', d, '[' + name + ']', 'prev', prev, 'next', nxt, 'data', fd, 'scheme', scheme,\n"
    "          'periods', periods, 'start', '%d:%d' % (year, period), 'n', n)\n"
    "    k, vals = fd, []\n"
    "    while k:\n"
    "        r = rec(k)\n"
    "        p, q = struct.unpack_from('<ii', r, 0)\n"
    "        print('data', k, 'prev', p, 'next', q)\n"
    "        vals += [r[8 + 8 * i:16 + 8 * i] for i in range(31)]\n"
    "        k = q\n"
    "    shown = []\n"
    "    for raw in vals[:n]:\n"
    "        v, = struct.unpack('<d', raw)\n"
    "        shown.append('%.17g' % v if v == v else raw[::-1].hex().upper())\n"
    "    print('values', ' '.join(shown))\n"
    "    d = nxt\n";

// Defines write_zol(path, series): each series a tuple (name, scheme,
// periods, start year, start period, start day, base day, values), a value
// None standing for NA. Records as the system's writer lays them out: the
// header, then for each series its directory record and its data records.
inline constexpr const char* kPythonZolWriter =
    "import struct\n"
    "def write_zol(path, series):\n"
    "    recs = [bytearray(256)]\n"
    "    dirs = []\n"
    "    for name, scheme, periods, year, period, day, base, values in series:\n"
    "        d = len(recs) + 1\n"
    "        recs.append(bytearray(256))\n"
    "        dirs.append(d)\n"
    "        r = recs[d - 1]\n"
    "        r[16:32] = name.upper().ljust(16).encode()\n"
    "        struct.pack_into('<ihihihhhhi', r, 32, base, 0, 0, scheme, periods, 1, year, period, day, len(values))\n"
    "        r[86:246] = b' ' * 160\n"
    "        first = len(recs) + 1 if values else 0\n"
    "        struct.pack_into('<i', r, 12, first)\n"
    "        chunks = [values[i:i + 31] for i in range(0, len(values), 31)]\n"
    "        for k, chunk in enumerate(chunks):\n"
    "            n = len(recs) + 1\n"
    "            q = bytearray(256)\n"
    "            struct.pack_into('<ii', q, 0, n - 1 if k else 0, n + 1 if k + 1 < len(chunks) else 0)\n"
    "            for i, v in enumerate(chunk):\n"
    "                if v is None:\n"
    "                    struct.pack_into('<Q', q, 8 + 8 * i, 0xFFF8000000000000)\n"
    "                else:\n"
    "                    struct.pack_into('<d', q, 8 + 8 * i, v)\n"
    "            recs.append(q)\n"
    "    for i, d in enumerate(dirs):\n"
    "        struct.pack_into('<ii', recs[d - 1], 0, dirs[i - 1] if i else 0, dirs[i + 1] if i + 1 < len(dirs) else 0)\n"
    "    h = recs[0]\n"
    "    h[0:4] = b'ZOL4'\n"
    "    struct.pack_into('<i', h, 6, len(series))\n"
    "    struct.pack_into('<i', h, 22, len(recs))\n"
    "    struct.pack_into('<iii', h, 30, dirs[0] if dirs else 0, 0, dirs[-1] if dirs else 0)\n"
    "    open(path, 'wb').write(b''.join(recs))\n";

// The checker of tests/support/zol_check.py as a script for RunPython,
// after a line that sets sys.argv to the files to check: it exits non-zero
// on anything unsound in a native file and prints every series.
inline std::string ZolCheckScript() {
  return "exec(open('" + SourceDir() + "/tests/support/zol_check.py').read())\n";
}

}  // namespace testsupport
