#!/usr/bin/python3
"""Writes the example data sets as comma-separated text from the gretl data
files of Debian's gretl-data package (/usr/share/gretl/data), keeping a few
columns of each. Run it again to check the CSV files against their source:
  /usr/bin/python3 export_gretl_data.py [GRETL_DATA_FOLDER]"""
import sys
import xml.etree.ElementTree as ET

SETS = [
    # (source file, output, columns kept)
    ("greene/greene5_1.gdt", "usmacro.csv",
     ["realgdp", "realcons", "realinvs", "realdpi", "cpi_u", "tbilrate", "unemp"]),
    ("misc/mroz87.gdt", "mroz.csv", ["LFP", "WHRS", "KL6", "K618", "WA", "WE", "WW", "FAMINC"]),
    ("misc/bjg.gdt", "airline.csv", ["g"]),
]


def dates(root, count):
    """The date of each observation of a quarterly or monthly set, as
    YEAR:Q or YEAR:MM."""
    periods = int(root.get("frequency"))
    if periods not in (4, 12):
        return None
    year, period = (int(x) for x in root.get("startobs").split(":"))
    out = []
    for _ in range(count):
        out.append(f"{year}:{period}" if periods == 4 else f"{year}:{period:02d}")
        period += 1
        if period > periods:
            year, period = year + 1, 1
    return out


def export(folder, source, output, keep):
    root = ET.parse(f"{folder}/{source}").getroot()
    names = [v.get("name") for v in root.find("variables")]
    rows = [o.text.split() for o in root.find("observations")]
    index = [names.index(k) for k in keep]
    stamps = dates(root, len(rows))
    with open(output, "w") as f:
        f.write(",".join((["date"] if stamps else []) + keep) + "\n")
        for i, row in enumerate(rows):
            f.write(",".join(([stamps[i]] if stamps else []) + [row[j] for j in index]) + "\n")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gretl/data"
    for source, output, keep in SETS:
        export(folder, source, output, keep)
