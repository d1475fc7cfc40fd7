#!/usr/bin/python3
"""Writes the Excel fixtures of these tests with independent writers.

xlwt_quarterly.xls   python3-xlwt: a hidden first sheet, then Prices and
                     Rates with quarterly dates formatted YYYY-MM-DD.
biff2.xls ...        BIFF2, BIFF3, BIFF4 worksheet files, a BIFF4 workbook
biff4w.xls           and a BIFF5 "Book" in a compound document, built
biff5_book.xls       here record by record with struct (python3-xlrd
                     reads each of them).
lo_sst_formulas.xls  LibreOffice: `soffice --headless --convert-to xls` of
                     lo_sst_formulas.fods, which this script writes: 400
                     names (the shared strings run into CONTINUE records,
                     some in 16-bit characters) beside formula cells with
                     number, text, boolean, error and empty results. Run
                     with --libreoffice to make it again.
"""
import datetime
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def rec(rid, body=b""):
    return struct.pack("<HH", rid, len(body)) + body


def xlwt_workbook():
    import xlwt
    wb = xlwt.Workbook()
    hidden = wb.add_sheet("Hidden")
    hidden.write(0, 0, "secret")
    hidden.write(1, 0, 42)
    hidden.visibility = 1
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for name, cpi0, gdp0 in (("Prices", 100.0, 5000), ("Rates", 3.25, 120)):
        ws = wb.add_sheet(name)
        ws.write(0, 0, "Date")
        ws.write(0, 1, "CPI")
        ws.write(0, 2, "GDP")
        for i in range(20):
            day = datetime.date(1990 + i // 4, 3 * (i % 4) + 1, 1)
            ws.write(i + 1, 0, day, date_style)
            ws.write(i + 1, 1, round(cpi0 + 0.7 * i + 0.01 * i * i, 4))
            if i != 5:
                ws.write(i + 1, 2, gdp0 + 37 * i)
    wb.active_sheet = 1
    wb.save(os.path.join(HERE, "xlwt_quarterly.xls"))


def biff2():
    out = rec(0x0009, struct.pack("<HH", 2, 0x10))
    out += rec(0x001E, bytes([7]) + b"General")
    out += rec(0x001E, bytes([10]) + b"yyyy-mm-dd")
    out += rec(0x0004, struct.pack("<HH3sB", 0, 0, b"\0\0\0", 4) + b"Name")
    out += rec(0x0004, struct.pack("<HH3sB", 0, 1, b"\0\0\0", 5) + b"Value")
    out += rec(0x0004, struct.pack("<HH3sB", 0, 2, b"\0\0\0", 4) + b"When")
    out += rec(0x0004, struct.pack("<HH3sB", 1, 0, b"\0\0\0", 6) + b"Caf\xe9 \x80")
    out += rec(0x0002, struct.pack("<HH3sH", 1, 1, b"\0\0\0", 65535))
    out += rec(0x0003, struct.pack("<HH3sd", 1, 2, b"\0\x01\0", 33025.0))
    out += rec(0x0004, struct.pack("<HH3sB", 2, 0, b"\0\0\0", 3) + b"pi ")
    out += rec(0x0003, struct.pack("<HH3sd", 2, 1, b"\0\0\0", 3.14159))
    # FORMULA with a cached number, then one with a boolean result.
    out += rec(0x0006, struct.pack("<HH3sdBB", 2, 2, b"\0\0\0", -2.5, 0, 0) + b"")
    out += rec(0x0005, struct.pack("<HH3sBB", 3, 0, b"\0\0\0", 1, 0))
    out += rec(0x0005, struct.pack("<HH3sBB", 3, 1, b"\0\0\0", 0x2A, 1))
    out += rec(0x000A)
    return out


def biff34_cells(version):
    """Cells of a BIFF3 (0x02xx) or BIFF4 (0x04xx) sheet."""
    hi = version - 1  # 2 for BIFF3, 3 for BIFF4 in the BOF's high byte
    out = b""
    fmt_id = 0x001E if version == 3 else 0x041E
    prefix = b"" if version == 3 else b"\0\0"
    out += rec(fmt_id, prefix + bytes([7]) + b"General")
    out += rec(fmt_id, prefix + bytes([8]) + b"d-mmm-yy")
    xf_id = 0x0243 if version == 3 else 0x0443
    xf_len = 12
    out += rec(xf_id, bytes([0, 0]) + bytes(xf_len - 2))   # XF 0: General
    out += rec(xf_id, bytes([0, 1]) + bytes(xf_len - 2))   # XF 1: the date
    out += rec(0x0204, struct.pack("<HHHH", 0, 0, 0, 5) + b"Label")
    out += rec(0x0204, struct.pack("<HHHH", 0, 1, 0, 4) + b"Date")
    out += rec(0x0204, struct.pack("<HHHH", 0, 2, 0, 3) + b"Sum")
    out += rec(0x0204, struct.pack("<HHHH", 1, 0, 0, 3) + b"one")
    out += rec(0x027E, struct.pack("<HHHI", 1, 2, 0, 10))       # RK integer 2
    out += rec(0x027E, struct.pack("<HHHI", 2, 2, 0, 407))      # RK 1.01
    out += rec(0x0203, struct.pack("<HHHd", 1, 1, 1, 36526.75))  # 2000-01-01
    out += rec(0x0203, struct.pack("<HHHd", 2, 1, 1, 61.0))      # 1900-03-01
    # FORMULA with a text result, then its STRING.
    fid = 0x0206 if version == 3 else 0x0406
    out += rec(fid, struct.pack("<HHH", 2, 0, 0) + b"\0\0\0\0\0\0\xff\xff" + b"\0\0" + b"\0\0")
    out += rec(0x0207, struct.pack("<H", 4) + b"text")
    out += rec(0x0205, struct.pack("<HHHBB", 3, 0, 0, 1, 0))  # TRUE
    out += rec(0x000A)
    return out


def biff3():
    return rec(0x0209, struct.pack("<HHH", 0, 0x10, 0)) + biff34_cells(3)


def biff4():
    return rec(0x0409, struct.pack("<HHH", 0, 0x10, 0)) + biff34_cells(4)


def biff4_workbook():
    """A BIFF4 workbook: a chart sheet bundle, then the worksheet bundle."""
    globals_ = rec(0x0409, struct.pack("<HHH", 0, 0x100, 0))
    chart = rec(0x0409, struct.pack("<HHH", 0, 0x20, 0)) + rec(0x000A)
    sheet = rec(0x0409, struct.pack("<HHH", 0, 0x10, 0)) + biff34_cells(4)
    # The sheet list after the offset of the first bundle, as xlrd
    # expects them.
    names = b""
    for name, kind in ((b"Chart1", 2), (b"Sheet2", 0)):
        names += rec(0x0085, struct.pack("<IBBB", 0, 0, kind, len(name)) + name)
    start = len(globals_) + 8 + len(names)
    out = globals_ + rec(0x008E, struct.pack("<I", start)) + names
    name = b"Chart1"
    out += rec(0x008F, struct.pack("<I", len(chart)) + bytes([0, 2, len(name)]) + name)
    out += chart
    name = b"Sheet2"
    out += rec(0x008F, struct.pack("<I", len(sheet)) + bytes([0, 0, len(name)]) + name)
    out += sheet
    out += rec(0x000A)
    return out


def biff5_stream():
    """Globals with a hidden sheet and two visible ones, then the sheets."""
    def sheet_body(cells):
        return rec(0x0809, struct.pack("<HHHH", 0x0500, 0x10, 0, 0)) + cells + rec(0x000A)

    fmt = rec(0x041E, struct.pack("<HB", 164, 10) + b"dd/mm/yyyy")
    xfs = b""
    for f in (0, 164, 0):
        xfs += rec(0x00E0, struct.pack("<HH", 0, f) + bytes(12))
    first = (rec(0x0204, struct.pack("<HHHH", 0, 0, 0, 5) + b"Names")
             + rec(0x0204, struct.pack("<HHHH", 0, 1, 0, 3) + b"Day")
             + rec(0x00D6, struct.pack("<HHHH", 1, 0, 0, 5) + b"Stra\xdf" + b"\x01\x00\x00")
             + rec(0x0203, struct.pack("<HHHd", 1, 1, 1, 40000.0))
             + rec(0x00BD, struct.pack("<HH", 2, 0) + struct.pack("<HI", 0, 10)
                   + struct.pack("<HI", 0, 407) + struct.pack("<HI", 1, (40001 << 2) | 2)
                   + struct.pack("<H", 2))
             + rec(0x0006, struct.pack("<HHH", 3, 0, 0) + b"\x01\x00\x01\x00\x00\x00\xff\xff"
                   + b"\0\0" + b"\0\0\0\0" + b"\0\0")
             + rec(0x0006, struct.pack("<HHH", 3, 1, 0) + b"\x02\x00\x07\x00\x00\x00\xff\xff"
                   + b"\0\0" + b"\0\0\0\0" + b"\0\0")
             + rec(0x0006, struct.pack("<HHH", 3, 2, 0) + b"\x03\x00\x00\x00\x00\x00\xff\xff"
                   + b"\0\0" + b"\0\0\0\0" + b"\0\0"))
    second = rec(0x0204, struct.pack("<HHHH", 0, 0, 0, 6) + b"Second") + \
        rec(0x027E, struct.pack("<HHHI", 1, 0, 0, (7 << 2) | 2))
    hidden = rec(0x0204, struct.pack("<HHHH", 0, 0, 0, 6) + b"Hidden")
    sheets = [(b"Gone", 1, hidden), (b"First", 0, first), (b"Second", 0, second)]

    def globals_with(positions):
        g = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x05, 0, 0)) + fmt + xfs
        for (name, hid, _), pos in zip(sheets, positions):
            g += rec(0x0085, struct.pack("<IBBB", pos, hid, 0, len(name)) + name)
        return g + rec(0x000A)

    g = globals_with([0, 0, 0])
    positions, at = [], len(g)
    bodies = []
    for _, _, cells in sheets:
        b = sheet_body(cells)
        positions.append(at)
        at += len(b)
        bodies.append(b)
    return globals_with(positions) + b"".join(bodies)


def compound(stream_name, data):
    """A version 3 compound document (512-byte sectors) holding one stream
    of at least 4096 bytes in ordinary sectors."""
    if len(data) < 4096:
        data = data + bytes(4096 - len(data))
    sec = 512
    nstream = (len(data) + sec - 1) // sec
    # Sectors: 0 allocation table, 1 directory, 2.. the stream.
    fat = [0xFFFFFFFD, 0xFFFFFFFE]
    for i in range(nstream):
        fat.append(2 + i + 1 if i + 1 < nstream else 0xFFFFFFFE)
    fat += [0xFFFFFFFF] * (sec // 4 - len(fat))
    assert len(fat) == sec // 4

    def entry(name, etype, start, size, child=0xFFFFFFFF):
        raw = name.encode("utf-16-le") + b"\0\0"
        e = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), etype, 1)
        e += struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, child) + bytes(16) + bytes(4) + bytes(16)
        e += struct.pack("<III", start, size, 0)
        assert len(e) == 128
        return e
    directory = entry("Root Entry", 5, 0xFFFFFFFE, 0, 1) + entry(stream_name, 2, 2, len(data))
    directory = directory.ljust(sec, b"\0")
    header = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(16) + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
    # Directory sectors, table sectors, directory start, transaction, mini
    # stream cutoff, mini table (none), its sectors, extra index (none) and
    # their count; then the index: table sector 0, the rest free.
    header += bytes(6) + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", 0) + b"\xff\xff\xff\xff" * 108
    assert len(header) == 512, len(header)
    body = b"".join(struct.pack("<I", x) for x in fat) + directory + data.ljust(nstream * sec, b"\0")
    return header + body


def struct_fixtures():
    files = {
        "biff2.xls": biff2(),
        "biff3.xls": biff3(),
        "biff4.xls": biff4(),
        "biff4w.xls": biff4_workbook(),
        "biff5_book.xls": compound("Book", biff5_stream()),
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


def fods(rows):
    """A flat OpenDocument spreadsheet of one sheet; each row a list of
    (kind, value) cells: 's' text, 'n' number, 'f' formula."""
    from xml.sax.saxutils import escape, quoteattr
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
           'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">',
           '<office:body><office:spreadsheet><table:table table:name="Names">']
    for row in rows:
        out.append("<table:table-row>")
        for kind, value in row:
            if kind == "s":
                out.append('<table:table-cell office:value-type="string"><text:p>%s</text:p>'
                           '</table:table-cell>' % escape(value))
            elif kind == "n":
                out.append('<table:table-cell office:value-type="float" office:value="%r"/>' % value)
            else:
                out.append("<table:table-cell table:formula=%s/>" % quoteattr("of:" + value))
        out.append("</table:table-row>")
    out.append("</table:table></office:spreadsheet></office:body></office:document>")
    return "\n".join(out)


def libreoffice():
    rows = [[("s", "Name"), ("s", "Value"), ("s", "Twice"), ("s", "Label")]]
    wide = ["Z\u00fcrich", "\u03a9mega", "\u6771\u4eac", "Stra\u00dfe \u20ac"]
    for i in range(400):
        name = "name number %04d of the shared string table" % i
        if i % 50 == 7:
            name = wide[(i // 50) % len(wide)] + " %d" % i
        n = i + 2
        rows.append([("s", name), ("n", 0.25 * i - 30), ("f", "=[.B%d]*2" % n),
                     ("f", '=[.A%d]&"!"' % n)])
    rows.append([("f", "=1=1"), ("f", "=NA()"), ("f", '=""'), ("f", "=1/0")])
    source = os.path.join(HERE, "lo_sst_formulas.fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(fods(rows))
    subprocess.run(["soffice", "--headless", "--convert-to", "xls", "--outdir", HERE, source], check=True)


if __name__ == "__main__":
    if "--libreoffice" in sys.argv:
        libreoffice()
    else:
        xlwt_workbook()
        struct_fixtures()
