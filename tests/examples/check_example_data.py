#!/usr/bin/python3
"""The example data files are what their export script makes of the
published gretl data sets (Debian's gretl-data, which install-deps.sh
installs). Usage: check_example_data.py EXAMPLES_DATA_FOLDER WORK"""
import filecmp
import os
import shutil
import subprocess
import sys

data, work = (os.path.abspath(a) for a in sys.argv[1:3])
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
subprocess.run(["/usr/bin/python3", os.path.join(data, "export_gretl_data.py")], cwd=work, check=True)
bad = [f for f in ("usmacro.csv", "mroz.csv", "airline.csv") if not filecmp.cmp(os.path.join(data, f), os.path.join(work, f), shallow=False)]
for f in bad:
    print(f"{f} differs from its export")
sys.exit(1 if bad else 0)
