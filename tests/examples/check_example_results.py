#!/usr/bin/python3
"""Runs the example programs in a copy of examples/ and checks what they
wrote against independent results: the first program's statistics and
consumption function against numpy and statsmodels, the regression, its robust standard
errors and its forecasts against statsmodels, the workbook read back with
openpyxl against numpy's least squares, the PNG graph opened with PIL, the
native file's series against the CSV they came from.
Usage: check_example_results.py ZOLTV9_PRO EXAMPLES_FOLDER WORK"""
import csv
import math
import os
import re
import shutil
import subprocess
import sys

import numpy as np
import openpyxl
import statsmodels.api as sm
from PIL import Image

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def close(a, b, rel):
    return abs(a - b) <= rel * max(abs(a), abs(b), 1e-300)


def run(exe, work, name):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    status = subprocess.run([exe, "-RUN", name + ".zpf"], cwd=work, env=env).returncode
    check(status == 0, f"{name}: exit status {status}")
    with open(os.path.join(work, name + ".out")) as f:
        return f.read()


def columns(path):
    with open(path) as f:
        rows = list(csv.DictReader(f))
    return {k: [r[k] for r in rows] for k in rows[0]}


def numbers(line):
    return [float(x) for x in re.findall(r"-?\d+\.\d+(?:E[-+]\d+)?", line)]


def regression_forecast(exe, work, data):
    out = run(exe, work, "regression_forecast")
    lc = np.log(np.array(data["realcons"], float))
    ly = np.log(np.array(data["realdpi"], float))
    n = 196  # 1950:1 to 1998:4
    X = sm.add_constant(ly[:n])
    fit = sm.OLS(lc[:n], X).fit(cov_type="HC0")
    # The coefficient table's row of LY: coefficient, standard error, t.
    row = [l for l in out.split("\n") if re.match(r"^\s*\d+\.\s+LY\s", l)]
    check(len(row) == 1, "regression_forecast: no coefficient row for LY")
    if row:
        coef, se = numbers(row[0])[:2]
        check(close(coef, fit.params[1], 1e-6), f"LY coefficient {coef} against {fit.params[1]}")
        check(close(se, fit.bse[1], 1e-5), f"LY robust standard error {se} against {fit.bse[1]}")
    forecasts = np.exp(fit.params[0] + fit.params[1] * ly[n:])
    printed = [numbers(l)[-1] for l in out.split("\n") if re.match(r"^\s*(1999|2000):\d\d\s", l)]
    check(len(printed) == 8, f"regression_forecast: {len(printed)} forecast lines")
    for got, want in zip(printed, forecasts):
        check(close(got, want, 1e-5), f"forecast {got} against {want}")


def results_xlsx(exe, work):
    run(exe, work, "results_xlsx")
    data = columns(os.path.join(work, "data", "mroz.csv"))
    worked = np.array(data["LFP"], float) == 1
    y = np.log(np.array(data["WW"], float)[worked])
    X = np.column_stack([np.ones(worked.sum()), np.array(data["WE"], float)[worked], np.array(data["WA"], float)[worked]])
    b = np.linalg.lstsq(X, y, rcond=None)[0]
    sheet = openpyxl.load_workbook(os.path.join(work, "results.xlsx")).active
    rows = list(sheet.iter_rows(values_only=True))
    head = [str(h).upper() for h in rows[0]]
    check("FITTED" in head and "LWAGE" in head, f"results.xlsx headings {head}")
    if "FITTED" not in head:
        return
    fitted = [r[head.index("FITTED")] for r in rows[1:]]
    # COPY writes up to the last entry the series hold values for: the
    # last woman who worked.
    last = int(np.nonzero(worked)[0][-1]) + 1
    check(len(fitted) == last, f"results.xlsx holds {len(fitted)} rows, not {last}")
    want = iter(X @ b)
    for value, w in zip(fitted, worked):
        if w:
            expected = next(want)
            check(isinstance(value, float) and close(value, expected, 1e-9), f"fitted {value} against {expected}")
        else:
            check(not isinstance(value, (int, float)), f"a woman who did not work has fitted value {value}")


def arima_graph(exe, work):
    run(exe, work, "arima_graph")
    path = os.path.join(work, "gdp_forecast1.png")
    check(os.path.exists(path), "arima_graph wrote no gdp_forecast1.png")
    if os.path.exists(path):
        image = Image.open(path).convert("RGBA")
        check(image.size == (720, 540), f"the graph is {image.size}")
        dark = sum(1 for p in image.getdata() if p[3] > 0 and p[0] + p[1] + p[2] < 300)
        check(dark > 1000, f"the graph has only {dark} dark pixels")


def native_file(exe, work, data):
    out = run(exe, work, "native_file")
    mean = float(np.mean(np.array(data["realcons"], float)))
    line = [l for l in out.split("\n") if l.startswith("mean of realcons")]
    check(len(line) == 1 and close(numbers(line[0])[0], mean, 1e-9), f"native_file: {line} against {mean}")
    check(os.path.exists(os.path.join(work, "macro.zol")), "native_file wrote no macro.zol")


def first(exe, work, data):
    out = run(exe, work, "first")
    lines = out.split("\n")
    gdp = np.array(data["realgdp"], float)
    growth = 400 * np.log(gdp[1:] / gdp[:-1])
    # STATISTICS prints six decimals: its mean and standard deviation.
    mean = [l for l in lines if l.startswith("Sample Mean ")]
    check(len(mean) == 1 and abs(numbers(mean[0])[0] - growth.mean()) <= 6e-7, f"first: {mean} against {growth.mean()}")
    sd = [l for l in lines if l.startswith("Standard Error ") and "SE of Sample Mean" in l]
    check(len(sd) == 1 and abs(numbers(sd[0])[0] - growth.std(ddof=1)) <= 6e-7, f"first: {sd} against {growth.std(ddof=1)}")
    # The coefficient table prints eight decimals, DISPLAY five.
    fit = sm.OLS(np.array(data["realcons"], float), sm.add_constant(np.array(data["realdpi"], float))).fit()
    row = [l for l in lines if re.match(r"^\s*\d+\.\s+REALDPI\s", l)]
    check(len(row) == 1 and abs(numbers(row[0])[0] - fit.params[1]) <= 6e-9 and abs(numbers(row[0])[1] - fit.bse[1]) <= 6e-9,
          f"first: {row} against {fit.params[1]}, {fit.bse[1]}")
    mpc = [l for l in lines if l.startswith("Marginal propensity to consume:")]
    check(len(mpc) == 1 and abs(numbers(mpc[0])[0] - fit.params[1]) <= 6e-6, f"first: {mpc} against {fit.params[1]}")


def main():
    exe, examples, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(examples, work)
    data = columns(os.path.join(work, "data", "usmacro.csv"))
    first(exe, work, data)
    regression_forecast(exe, work, data)
    results_xlsx(exe, work)
    arima_graph(exe, work)
    native_file(exe, work, data)
    for f in failures[:40]:
        print(f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
