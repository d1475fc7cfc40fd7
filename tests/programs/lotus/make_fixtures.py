#!/usr/bin/python3
"""Lotus worksheets written byte by byte with struct, as Lotus 1-2-3 lays
them out (cells column by column): run from this folder to rebuild them.
LibreOffice reads each as the same table:
  soffice --headless --convert-to csv FILE"""
import math
import struct


def record(kind, body):
    return struct.pack('<HH', kind, len(body)) + body


def extended(x):
    """A double as the 10-byte x87 extended format."""
    if x == 0:
        return bytes(10)
    m, e = math.frexp(abs(x))  # x = m * 2**e, 0.5 <= m < 1
    mantissa = int(m * 2**64)
    word = (e - 1 + 16383) | (0x8000 if x < 0 else 0)
    return struct.pack('<QH', mantissa, word)


# WK1: version 0x0406. Column A dates (format 0x72, special D1), B
# INTEGER cells, C NUMBER cells, D the serial 36965 with a fixed format.
def wk1():
    dates = [36906, 36937, 36965, 36996]  # 15 Jan, 15 Feb, 15 Mar, 15 Apr 2001
    out = record(0, struct.pack('<H', 0x0406))
    out += record(6, struct.pack('<HHHH', 0, 0, 3, 4))
    label = lambda col, row, text: record(15, struct.pack('<BHH', 0xF5, col, row) + b"'" + text + b'\0')
    out += label(0, 0, b'DATE')
    for r, d in enumerate(dates, 1):
        out += record(14, struct.pack('<BHHd', 0x72, 0, r, d))
    out += label(1, 0, b'X')
    for r, v in enumerate([12, -3, 32767, 0], 1):
        out += record(13, struct.pack('<BHHh', 0x00, 1, r, v))
    out += label(2, 0, b'Y')
    for r, v in enumerate([1.25, -0.1, 1e-300, 123456789.123], 1):
        out += record(14, struct.pack('<BHHd', 0x02, 2, r, v))
    out += label(3, 0, b'SERIAL')
    out += record(14, struct.pack('<BHHd', 0x02, 3, 1, 36965.0))
    # A formula cell keeps its cached result.
    out += record(16, struct.pack('<BHHdH', 0x02, 3, 2, 2.5, 3) + b'\x03\x00\x03')
    out += record(1, b'')
    return out


# WK4: version 0x1002. A format record marks column A as dates (special
# D1); A holds 10-byte serials, B 10-byte numbers, C small numbers.
def wk4(version=0x1002, second_sheet=False):
    out = record(0, struct.pack('<H', version) + bytes(24))
    # d = 0, e = 0, then one format word for A and one covering B and C.
    out += record(19, struct.pack('<HH', 0, 0) + bytes([0x72, 0, 0, 0]) + bytes([0x02, 0, 0, 0x80, 1]))
    label = lambda col, row, text: record(22, struct.pack('<HBB', row, 0, col) + b"'" + text + b'\0')
    out += label(0, 0, b'DATE') + label(1, 0, b'X') + label(2, 0, b'Y')
    for r, d in enumerate([36906, 36937, 36965], 1):
        out += record(23, struct.pack('<HBB', r, 0, 0) + extended(d))
    for r, v in enumerate([1.5, -2.0 / 3.0, 1e300], 1):
        out += record(23, struct.pack('<HBB', r, 0, 1) + extended(v))
    for r, v in enumerate([0x0010, 0x0029, 0x0023], 1):
        out += record(24, struct.pack('<HBBH', r, 0, 2, v))
    if second_sheet:
        out += record(23, struct.pack('<HBB', 1, 1, 0) + extended(99))
    out += record(1, b'')
    return out


open('lotus1.wk1', 'wb').write(wk1())
open('lotus4.wk4', 'wb').write(wk4())
open('two_sheets.wk4', 'wb').write(wk4(second_sheet=True))
open('version1003.wk4', 'wb').write(wk4(version=0x1003))
