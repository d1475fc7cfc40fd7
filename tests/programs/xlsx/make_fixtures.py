#!/usr/bin/python3
"""Writes the xlsx fixtures of this folder. Run with Debian's python3 and
python3-openpyxl; the results are committed, so the tests need neither.

openpyxl_monthly.xlsx  openpyxl: a text-only first sheet "Notes"; "Data"
                       with monthly dates in built-in format 14 (mm-dd-yy),
                       CPI = 100 + t/8 and GDP = 1.1 t (t = 1..24, GDP left
                       empty at t = 5), names as inline strings; "Ym" with
                       dates as "[$-409]yyyy-mm" and X = t/3.
prefixed_1904.xlsx     built part by part: x:-prefixed elements, the 1904
                       date system, a rich-text and a prefixed inline name,
                       quarterly dates from 1990Q1, Y = 10 t + 0.5.
openpyxl_monthly.values what openpyxl reads back from Data and Ym.
bad_inflate.xlsx       openpyxl_monthly.xlsx with the Data sheet's deflated
                       bytes overwritten, so they do not inflate.
pandas_openpyxl.xlsx   pandas to_excel with openpyxl (python3-pandas): sheets
                       "Dates" (YYYY-MM-DD) and "Stamps" (YYYY-MM-DD HH:MM:SS).
pandas_xlsxwriter.xlsx pandas to_excel with xlsxwriter (python3-xlsxwriter):
                       sheets "Months" (MMM YYYY) and "DMY" (DD/MM/YYYY).
pandas_xlsxwriter_plain.xlsx the same with xlsxwriter's default formats:
                       "Stamps" (YYYY-MM-DD HH:MM:SS).
"""
import datetime
import zipfile

import openpyxl

wb = openpyxl.Workbook()
notes = wb.active
notes.title = "Notes"
notes["A1"] = "Monthly prices and output"
notes["A2"] = "made by openpyxl"
data = wb.create_sheet("Data")
data.append(["Date", "CPI", "GDP"])
for t in range(1, 25):
    day = datetime.date(2001 + (t - 1) // 12, (t - 1) % 12 + 1, 1)
    data.append([day, 100 + t / 8, None if t == 5 else 1.1 * t])
    data.cell(row=t + 1, column=1).number_format = "mm-dd-yy"
ym = wb.create_sheet("Ym")
ym.append(["Month", "X"])
for t in range(1, 13):
    ym.append([datetime.date(2003, t, 1), t / 3])
    ym.cell(row=t + 1, column=1).number_format = "[$-409]yyyy-mm"
wb.save("openpyxl_monthly.xlsx")

# Quarter starts as serials of the 1904 system (1 January 1904 = 0).
rows = []
for t in range(1, 9):
    q = datetime.date(1990 + (t - 1) // 4, 3 * ((t - 1) % 4) + 1, 1)
    serial = (q - datetime.date(1904, 1, 1)).days
    rows.append(f'<x:row r="{t + 1}"><x:c r="A{t + 1}" s="1"><x:v>{serial}</x:v></x:c>'
                f'<x:c r="B{t + 1}"><x:v>{10 * t + 0.5}</x:v></x:c>'
                f'<x:c r="C{t + 1}" s="0"><x:v>{t}</x:v></x:c></x:row>')
ns = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rel = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
parts = {
    "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types '
    'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "xl/workbook.xml": f'<?xml version="1.0" encoding="UTF-8"?><x:workbook {ns} {rel}>'
    '<x:workbookPr date1904="1"/><x:sheets><x:sheet name="Quarterly" sheetId="1" r:id="rId7"/>'
    '</x:sheets></x:workbook>',
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships '
    'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/data.xml"/></Relationships>',
    "xl/sharedStrings.xml": f'<?xml version="1.0" encoding="UTF-8"?><x:sst {ns} count="2" uniqueCount="2">'
    '<x:si><x:t>Date</x:t></x:si><x:si><x:r><x:t>Y</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t>VAL</x:t></x:r>'
    '</x:si></x:sst>',
    "xl/styles.xml": f'<?xml version="1.0" encoding="UTF-8"?><x:styleSheet {ns}><x:cellXfs count="2">'
    '<x:xf numFmtId="0"/><x:xf numFmtId="14"/></x:cellXfs></x:styleSheet>',
    "xl/worksheets/data.xml": f'<?xml version="1.0" encoding="UTF-8"?><x:worksheet {ns}>'
    '<x:dimension ref="A1:C9"/><x:sheetData><x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c>'
    '<x:c r="B1" t="s"><x:v>1</x:v></x:c><x:c r="C1" t="inlineStr"><x:is><x:t>N</x:t></x:is></x:c></x:row>'
    + "".join(rows) + '</x:sheetData></x:worksheet>',
}
with zipfile.ZipFile("prefixed_1904.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)

# The Data sheet's compressed bytes, past its first few, are overwritten.
blob = bytearray(open("openpyxl_monthly.xlsx", "rb").read())
with zipfile.ZipFile("openpyxl_monthly.xlsx") as z:
    info = z.getinfo("xl/worksheets/sheet2.xml")
at = info.header_offset
name_length = int.from_bytes(blob[at + 26:at + 28], "little")
extra_length = int.from_bytes(blob[at + 28:at + 30], "little")
start = at + 30 + name_length + extra_length
for i in range(start + 8, start + info.compress_size - 4):
    blob[i] = 0xFF
open("bad_inflate.xlsx", "wb").write(bytes(blob))

# What openpyxl itself reads back from the two data sheets, every digit
# (repr), 0 for the empty cell: the reader must give the same numbers.
back = openpyxl.load_workbook("openpyxl_monthly.xlsx")
with open("openpyxl_monthly.values", "w") as out:
    for cpi, gdp in back["Data"].iter_rows(min_row=2, min_col=2, max_col=3, values_only=True):
        out.write(f"{cpi!r} {0 if gdp is None else gdp!r}\n")
    for (x,) in back["Ym"].iter_rows(min_row=2, min_col=2, max_col=2, values_only=True):
        out.write(f"{x!r} 0\n")

# pandas writes dates with upper-case number formats: YYYY-MM-DD for
# dates, YYYY-MM-DD HH:MM:SS for date-times; DD/MM/YYYY and MMM YYYY as
# asked. X = 1.5 t, monthly from 2001-01 (t = 1..6), a text column between.
import pandas

frame = pandas.DataFrame({
    "Month": [datetime.date(2001, t, 1) for t in range(1, 7)],
    "Note": ["n%d" % t for t in range(1, 7)],
    "X": [1.5 * t for t in range(1, 7)],
})
stamped = frame.assign(Month=pandas.to_datetime(frame["Month"]))
with pandas.ExcelWriter("pandas_openpyxl.xlsx", engine="openpyxl") as writer:
    frame.to_excel(writer, sheet_name="Dates", index=False)
    stamped.to_excel(writer, sheet_name="Stamps", index=False)
with pandas.ExcelWriter("pandas_xlsxwriter.xlsx", engine="xlsxwriter", date_format="MMM YYYY",
                        datetime_format="DD/MM/YYYY") as writer:
    frame.to_excel(writer, sheet_name="Months", index=False)
    stamped.to_excel(writer, sheet_name="DMY", index=False)
with pandas.ExcelWriter("pandas_xlsxwriter_plain.xlsx", engine="xlsxwriter") as writer:
    stamped.to_excel(writer, sheet_name="Stamps", index=False)

# zip64_directory.xlsx: openpyxl_monthly.xlsx's members, each entry of the
# central directory holding its sizes and local-header offset in a zip64
# extra field (the 32-bit fields all ones), the local headers their sizes
# too, and a zip64 end record with its locator, as writers of large
# archives do; unzip and openpyxl read it as the original.
import struct
import zlib

source = zipfile.ZipFile("openpyxl_monthly.xlsx")
body, central = bytearray(), bytearray()
for info in source.infolist():
    data = source.read(info.filename)
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    packed = packer.compress(data) + packer.flush()
    crc = zlib.crc32(data)
    name = info.filename.encode()
    offset = len(body)
    local_extra = struct.pack("<HHQQ", 1, 16, len(data), len(packed))
    body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 8, 0, 0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF, len(name),
                        len(local_extra)) + name + local_extra + packed
    central_extra = struct.pack("<HHQQQ", 1, 24, len(data), len(packed), offset)
    central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 8, 0, 0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                           len(name), len(central_extra), 0, 0, 0, 0, 0xFFFFFFFF) + name + central_extra
directory_at = len(body)
entries = len(source.infolist())
body += central
end64_at = len(body)
body += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries, entries, len(central), directory_at)
body += struct.pack("<IIQI", 0x07064B50, 0, end64_at, 1)
body += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
open("zip64_directory.xlsx", "wb").write(bytes(body))
assert openpyxl.load_workbook("zip64_directory.xlsx")["Data"]["B2"].value == back["Data"]["B2"].value

# bad_serials.xlsx: a date column (format 14) of 2001-01-01 .. 2001-01-08
# whose rows 3, 5 and 7 hold serials that are no date: 60 (the 29
# February 1900 that never was), -5 and 3000000 (past 9999); X = t.
serials = openpyxl.Workbook()
sheet = serials.active
sheet.append(["Date", "X"])
for t in range(1, 9):
    serial = {3: 60, 5: -5, 7: 3000000}.get(t, 36892 + t - 1)
    sheet.append([serial, t])
    sheet.cell(row=t + 1, column=1).number_format = "mm-dd-yy"
serials.save("bad_serials.xlsx")
