#pragma once
// A reader of the native data file written in Python from the record
// layouts alone: header, directory walk, data chains, values as %.17g and
// the raw bits of missing values. Tests run it on a file (PATH = '...').

inline constexpr const char* kPythonReader =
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
