#!/usr/bin/python3
"""Writes the Stata, MATLAB and EViews fixtures of these programs.

Stata files come from pandas.to_stata and MAT files from scipy.io.savemat;
the files no writer here makes (a release-105 Stata file, a big-endian
version-4 MAT file, a workfile) are built byte by byte from their layouts.
Each written file is read back by pandas or scipy where they can read it.
Run from this folder: /usr/bin/python3 make_fixtures.py
"""
import struct
import zlib

import numpy as np
import pandas as pd
import scipy.io


def stata_frame():
    return pd.DataFrame({
        "X": np.array([1.5, -2.25, np.nan, 1e10, 0.1], dtype=np.float64),
        "F": np.array([0.5, np.nan, -3.25, 1e6, 0.125], dtype=np.float32),
        "W": np.array([1, -300, 32740, 0, -32767], dtype=np.int16),
        "B": np.array([-127, 100, 0, 5, -1], dtype=np.int8),
        "L": np.array([2147483620, -2147483647, 0, 7, 123456], dtype=np.int32),
        "S": ["a", "bb", "", "ccc", "d"],
    })


def write_stata():
    frame = stata_frame()
    for version in (114, 117, 118, 119):
        for order, tag in (("<", "le"), (">", "be")):
            name = f"r{version}{tag}.dta"
            frame.to_stata(name, write_index=False, version=version, byteorder=order)
            back = pd.read_stata(name)
            for column in "XFWBL":
                assert np.allclose(back[column].astype(float), frame[column].astype(float), equal_nan=True), name
    # A strL variable.
    frame.to_stata("strl117.dta", write_index=False, version=117, convert_strl=["S"])
    assert list(pd.read_stata("strl117.dta")["S"]) == list(frame["S"])
    # Release 118 whose header announces 10^6 observations; 3 follow.
    frame.head(3).to_stata("short118.dta", write_index=False, version=118)
    data = bytearray(open("short118.dta", "rb").read())
    at = data.index(b"<N>") + 3
    data[at:at + 8] = struct.pack("<q", 10**6)
    open("short118.dta", "wb").write(bytes(data))


def write_release105():
    """Release 105, little-endian, type letters d and f and a str3."""
    names = ["D", "G", "T"]
    types = [ord("d"), ord("f"), 127 + 3]
    # Missing as Stata writes it: 2^127 and 2^1023.
    rows = [(2.5, 0.75, b"ab"), (-1.0, 2.0**127, b"xyz"), (2.0**1023, -8.5, b"")]
    out = bytearray()
    out += bytes([105, 2, 1, 0]) + struct.pack("<hi", len(names), len(rows))
    out += b"fixture".ljust(32, b"\0") + b"13 Dec 2026 10:00".ljust(18, b"\0")
    out += bytes(types)
    out += b"".join(n.encode().ljust(9, b"\0") for n in names)
    out += b"\0\0" * (len(names) + 1)
    out += b"".join(b"%9.0g".ljust(12, b"\0") for _ in names)
    out += b"\0" * 9 * len(names)
    out += b"\0" * 32 * len(names)
    out += b"\0\0\0"  # expansion fields: type 0, length 0
    for d, g, t in rows:
        out += struct.pack("<df", d, g) + t.ljust(3, b"\0")
    open("r105.dta", "wb").write(bytes(out))
    back = pd.read_stata("r105.dta")
    assert list(back["D"].iloc[:2]) == [2.5, -1.0] and np.isnan(back["D"].iloc[2])
    assert back["G"].iloc[0] == 0.75 and np.isnan(back["G"].iloc[1]) and back["G"].iloc[2] == -8.5


def write_matlab():
    a = np.array([[1.0, 4.0], [2.0, 5.5], [3.0, -6.0]])
    scipy.io.savemat("mat4.mat", {"A": a, "Z": np.eye(2)}, format="4")
    extra = {
        "A": a,
        "s": np.array([[7]], dtype=np.int32),
        "u": np.array([[200]], dtype=np.uint8),
        "f": np.array([[0.5], [-1.25], [3.0]], dtype=np.float32),
        "h": np.array([[-300], [12]], dtype=np.int16),
    }
    scipy.io.savemat("mat5.mat", extra, format="5", do_compression=False)
    scipy.io.savemat("mat5z.mat", extra, format="5", do_compression=True)
    for name in ("mat5.mat", "mat5z.mat"):
        back = scipy.io.loadmat(name)
        for key, wanted in extra.items():
            assert np.array_equal(back[key], wanted), (name, key)
    # Version 4, big-endian: MOPT 1000 (big-endian doubles), 3 x 2 "A".
    out = struct.pack(">5i", 1000, 3, 2, 0, 2) + b"A\0" + struct.pack(">6d", *a.T.ravel())
    open("mat4be.mat", "wb").write(out)
    assert np.array_equal(scipy.io.loadmat("mat4be.mat")["A"], a)


def write_workfile():
    """Quarterly from 1990:2, 8 observations; GDP (a 1e-37 at observation
    4), RATE from observation 3, and a directory entry of another type."""
    observations = 8
    gdp = [100.0, 101.5, 102.25, 1e-37, 104.0, 105.5, 106.0, 107.75]
    rate = [5.0, 5.25, 5.5, 5.75, 6.0, 6.25]
    header = bytearray(168)
    header[0:22] = b"New MicroTSP Workfile\0"
    blocks = bytearray()
    entries = []

    def add_series(name, first, values):
        position = 168 + len(blocks)
        head = bytearray(22)
        head[4:8] = struct.pack("<i", first)
        head[16:20] = struct.pack("<i", first + len(values) - 1)
        blocks.extend(head + struct.pack(f"<{len(values)}d", *values))
        entries.append((name, position, 44))

    add_series("GDP", 1, gdp)
    entries.append(("NOTES", 0, 43))
    add_series("RATE", 3, rate)
    directory = 168 + len(blocks)
    header[80:84] = struct.pack("<i", directory - 24)
    header[114:118] = struct.pack("<i", len(entries))
    header[122:124] = struct.pack("<h", 1)  # quarterly
    header[126:128] = struct.pack("<h", 2)
    header[128:132] = struct.pack("<i", 1990)
    header[140:144] = struct.pack("<i", observations)
    out = bytes(header) + bytes(blocks)
    for name, position, kind in entries:
        entry = bytearray(70)
        entry[16:20] = struct.pack("<i", position)
        entry[24:24 + len(name)] = name.encode()
        entry[64:66] = struct.pack("<h", kind)
        out += bytes(entry)
    open("quarterly.wf1", "wb").write(out)


if __name__ == "__main__":
    write_stata()
    write_release105()
    write_matlab()
    write_workfile()
