#!/usr/bin/python3
# Walks every chain of a native file from its record layout and fails
# (non-zero exit) on anything unsound: a size that is not whole records,
# records in use the file does not hold, a directory whose links or count
# disagree with the header, a data chain of the wrong length or with
# broken links, a record in two chains. Prints each series: name, scheme,
# periods, start, count, comment count, comments and values (%.17g, NA).
# Usage: zol_check.py FILE.zol ...
import struct, sys
for path in sys.argv[1:]:
    b = open(path, 'rb').read()
    assert len(b) % 256 == 0 and len(b) >= 256, 'size'
    rec = lambda n: b[(n - 1) * 256:n * 256]
    h = rec(1)
    assert h[:4] == b'ZOL4', 'tag'
    count, = struct.unpack_from('<i', h, 6)
    inuse, = struct.unpack_from('<i', h, 22)
    first, free, last = struct.unpack_from('<iii', h, 30)
    assert inuse * 256 == len(b), 'records in use'
    seen = {1}
    def take(n):
        assert 2 <= n <= inuse and n not in seen, 'link %d' % n
        seen.add(n)
    print('file', path.split('/')[-1], count)
    d, prev, walked = first, 0, 0
    while d:
        take(d)
        r = rec(d)
        p, nxt, res, fd = struct.unpack_from('<iiii', r, 0)
        assert p == prev, 'back link'
        name = r[16:32].decode()
        scheme, = struct.unpack_from('<h', r, 42)
        periods, = struct.unpack_from('<i', r, 44)
        year, period = struct.unpack_from('<hh', r, 50)
        n, = struct.unpack_from('<i', r, 56)
        cc, = struct.unpack_from('<h', r, 68)
        c1 = r[86:166].rstrip(b'\0 ').decode()
        c2 = r[166:246].rstrip(b'\0 ').decode()
        vals, k, kp, chain = [], fd, 0, 0
        while k:
            take(k)
            q = rec(k)
            a, z = struct.unpack_from('<ii', q, 0)
            assert a == kp, 'data back link'
            vals += [q[8 + 8 * i:16 + 8 * i] for i in range(31)]
            kp, k, chain = k, z, chain + 1
        assert chain == (n + 30) // 31, 'chain length'
        shown = []
        for raw in vals[:n]:
            v, = struct.unpack('<d', raw)
            shown.append('%.17g' % v if v == v else 'NA')
        print('series', name + '|%d|%d|%d:%d|%d|%d|' % (scheme, periods, year, period, n, cc) + c1 + '|' + c2 + '|' +
              ' '.join(shown))
        walked += 1
        prev, d = d, nxt
    assert walked == count and prev == last and free == 0, 'directory'
    assert len(seen) == inuse, 'records no chain holds'
