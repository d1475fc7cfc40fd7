#!/usr/bin/python3
"""The page "Coming from gretl or R" says which ZOLT line fits the same model
as a gretl command. This runs the page's program (its example blocks in
order) in batch mode on the published data of examples/data, reads the
reports of the lines the page pairs with gretl, and, where gretlcli is
installed, runs each gretl command on the same files and compares the
numbers to the tolerance the page's claim allows; the BOXJENK and
UFORECAST pages' figures for gretl's arima standard errors are computed
again the same way. Without gretl only the ZOLT side runs (each paired
report must be there).
Usage: compare_gretl_page.py ZOLTV9_PRO WORK HELP_SOURCE"""
import os
import re
import shutil
import subprocess
import sys

from run_help_examples import batch_env, page_example, run

NUMBER = r"-?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?"
COEFF_ROW = re.compile(r"^\s*\d+\.\s+\S.*?\s+(" + NUMBER + r")\s+(" + NUMBER + r")\s+" + NUMBER + r"\s+" + NUMBER + r"\s*$")

MACRO = """open usmacro.csv --quiet
series ly = log(realgdp)
series lc = log(realcons)
series dly = 100*diff(ly)
series dlc = 100*diff(lc)
"""
MROZ = "open mroz.csv --quiet\n"

# Each case: the page's ZOLT line (its report is the one compared), what of
# the report is compared (coefficients, standard errors, log likelihood,
# or named statistics), the gretl lines that leave matrices c and s and a
# scalar l (log L) in ZOLT's order, and the absolute tolerances.
CASES = [
    dict(line="LINREG realcons", gretl=MACRO + """ols realcons const realdpi --quiet
matrix c = $coeff
matrix s = $stderr
scalar l = $lnl
""", coeff=1e-6, se=1e-7, lnl=1e-3),
    # HC0 without a small-sample factor: gretl's --robust with the HC0 form
    # forced on time series.
    dict(line="LINREG(ROBUSTERRORS) realcons", gretl=MACRO + """set force_hc on
set hc_version 0
ols realcons const realdpi --robust --quiet
matrix c = $coeff
matrix s = $stderr
scalar l = $lnl
""", coeff=1e-6, se=1e-7, lnl=1e-3),
    # Exact ML with a constant, without, and conditional least squares: the
    # coefficients and log L agree; the standard errors differ by design.
    dict(line="BOXJENK(AR=1,DIFFS=1,MA=1,CONSTANT,MAXL) ly", gretl=MACRO + """arima 1 1 1 ; ly --quiet
matrix c = $coeff
scalar l = $lnl
""", coeff=5e-5, lnl=1e-3),
    dict(line="BOXJENK(AR=1,DIFFS=1,MA=1,MAXL) ly", gretl=MACRO + """arima 1 1 1 ; ly --nc --quiet
matrix c = $coeff
scalar l = $lnl
""", coeff=5e-5, lnl=1e-3),
    dict(line="BOXJENK(AR=1,DIFFS=1,MA=1) ly", gretl=MACRO + """arima 1 1 1 ; ly --nc --conditional --quiet
matrix c = $coeff
scalar l = $lnl
""", coeff=1e-4, lnl=1e-3),
    # The pre-sample variance differs: two or three digits.
    dict(line="GARCH(P=1,Q=1) / dly", gretl=MACRO + """garch 1 1 ; dly --quiet
matrix c = $coeff
scalar l = $lnl
""", coeff=5e-3, lnl=2e-2),
    # The VAR's two equations, each with the constant last.
    dict(line="ESTIMATE(COEFFS=b)", gretl=MACRO + """var 2 dly dlc --quiet
matrix B = $coeff
matrix S = $stderr
matrix c = (B[2:5,1] | B[1,1]) | (B[2:5,2] | B[1,2])
matrix s = (S[2:5,1] | S[1,1]) | (S[2:5,2] | S[1,2])
scalar l = NA
""", coeff=1e-7, se=1e-7),
    dict(line="LGT LFP", gretl=MROZ + """logit LFP const WE KL6 --quiet
matrix c = $coeff
matrix s = $stderr
scalar l = $lnl
""", coeff=1e-6, se=1e-6, lnl=1e-4),
    dict(line="PRBIT LFP", gretl=MROZ + """probit LFP const WE KL6 --quiet
matrix c = $coeff
matrix s = $stderr
scalar l = $lnl
""", coeff=1e-6, se=1e-6, lnl=1e-4),
    # Clustered: gretl's standard errors carry the factor G/(G-1)(N-1)/(N-K)
    # that ZOLT's leave out, as the page says.
    dict(line="LINREG(CLUSTER=WA) LFP", gretl=MROZ + """ols LFP const WE KL6 --cluster=WA --quiet
scalar G = rows(values(WA))
scalar f = G/(G-1)*($nobs-1)/($nobs-$ncoeff)
matrix c = $coeff
matrix s = $stderr / sqrt(f)
scalar l = $lnl
""", coeff=1e-6, se=1e-7, lnl=1e-3),
]

PRINT_GRETL = """printf "lnl %.12g\\n", l
loop i=1..rows(c) --quiet
  printf "coeff %.12g\\n", c[i]
endloop
if exists("s")
  loop i=1..rows(s) --quiet
    printf "se %.12g\\n", s[i]
  endloop
endif
"""


def report_of(line, out, program_lines):
    """The output lines after the echo of LINE and its cards, up to the
    next echoed program line."""
    lines = out.split("\n")
    start = lines.index(line) + 1
    while start < len(lines) and lines[start].startswith("#"):
        start += 1
    end = start
    while end < len(lines) and lines[end] not in program_lines:
        end += 1
    return lines[start:end]


def read_report(report):
    values = {"coeff": [], "se": [], "lnl": None}
    for text in report:
        m = COEFF_ROW.match(text)
        if m:
            values["coeff"].append(float(m.group(1)))
            values["se"].append(float(m.group(2)))
        m = re.match(r"^Log Likelihood\s+(" + NUMBER + r")\s*$", text)
        if m:
            values["lnl"] = float(m.group(1))
    return values


def gretl_lines(folder, script):
    """The "name value" lines gretlcli prints running SCRIPT in FOLDER, as
    (name, number) pairs in order (NA read as None)."""
    path = os.path.join(folder, "case.inp")
    with open(path, "w") as f:
        f.write(script)
    result = subprocess.run(["gretlcli", "-b", path], cwd=folder, capture_output=True, text=True)
    pairs = []
    for text in result.stdout.split("\n"):
        parts = text.split()
        if len(parts) == 2 and re.fullmatch(r"[a-z]+", parts[0]) and re.fullmatch(NUMBER + "|nan|NA", parts[1]):
            pairs.append((parts[0], None if parts[1] in ("nan", "NA") else float(parts[1])))
    return pairs, result


def run_gretl(folder, script):
    values = {"coeff": [], "se": [], "lnl": None}
    pairs, result = gretl_lines(folder, script + PRINT_GRETL)
    for name, number in pairs:
        if name == "lnl":
            values["lnl"] = number
        elif name in values:
            values[name].append(number)
    return values, result


def statistics_claims(out, folder, failed):
    """STATISTICS(FRACTILES): the moments and fractiles gretl and R agree on,
    and the skewness and kurtosis as gretl's with the small-sample
    corrections."""
    report = report_of("STATISTICS(FRACTILES) realcons", out, set())
    text = "\n".join(report)

    def stat(name):
        return float(re.search(re.escape(name) + r"\s+(" + NUMBER + ")", text).group(1))

    script = MACRO + """scalar n = nobs(realcons)
printf "mean %.12g\\n", mean(realcons)
printf "var %.12g\\n", var(realcons)
printf "min %.12g\\n", min(realcons)
printf "max %.12g\\n", max(realcons)
printf "median %.12g\\n", median(realcons)
printf "skew %.12g\\n", skewness(realcons)
printf "kurt %.12g\\n", kurtosis(realcons)
printf "n %.12g\\n", n
"""
    g = dict(gretl_lines(folder, script)[0])
    n = g["n"]
    corrected_skew = g["skew"] * (n * (n - 1)) ** 0.5 / (n - 2)
    corrected_kurt = ((n + 1) * g["kurt"] + 6) * (n - 1) / ((n - 2) * (n - 3))
    checks = [("Sample Mean", g["mean"]), ("Variance", g["var"]), ("Minimum", g["min"]), ("Maximum", g["max"]),
              ("Median", g["median"]), ("Skewness", corrected_skew), ("Kurtosis (excess)", corrected_kurt)]
    for name, want in checks:
        got = stat(name)
        if abs(got - want) > 5e-6 * max(1.0, abs(want)):
            failed.append(f"STATISTICS {name}: ZOLT {got}, from gretl {want}")


def table_claim(out, folder, failed):
    """TABLE / realcons realdpi: gretl's summary's means, standard
    deviations, minima and maxima."""
    rows = {}
    for text in report_of("TABLE / realcons realdpi", out, set()):
        parts = text.split()
        if len(parts) == 6 and parts[0] in ("REALCONS", "REALDPI"):
            rows[parts[0].lower()] = [float(x) for x in parts[2:]]
    script = MACRO + "".join(f"""printf "mean %.12g\\n", mean({v})
printf "sd %.12g\\n", sd({v})
printf "min %.12g\\n", min({v})
printf "max %.12g\\n", max({v})
""" for v in ("realcons", "realdpi"))
    got = [number for _, number in gretl_lines(folder, script)[0]]
    for i, name in enumerate(("realcons", "realdpi")):
        want = got[4 * i:4 * i + 4]
        have = rows.get(name, [])
        if len(have) != 4 or len(want) != 4 or any(abs(a - b) > 1e-6 * max(1.0, abs(b)) for a, b in zip(have, want)):
            failed.append(f"TABLE / realcons realdpi: {name} {have} in ZOLT, {want} in gretl")


ARIMA_PROGRAM = """CALENDAR(Q) 1950:1
ALLOCATE 2000:4
OPEN DATA usmacro.csv
DATA(FORMAT=CDF,ORG=COLUMNS) / realgdp
CLOSE DATA
SET ly = log(realgdp)
BOXJENK(AR=1,DIFFS=1,MA=1,CONSTANT,MAXL,NOPRINT,DEFINE=eq) ly 1960:3 2000:1
DISPLAY "short" *.############ %STDERRS
UFORECAST(EQUATION=eq,STDERRS=se) fc 2000:2 2000:4
DISPLAY "steps" *.############ se(2000:2) se(2000:3) se(2000:4)
BOXJENK(AR=1,DIFFS=1,MA=1,CONSTANT,MAXL,NOPRINT) ly
DISPLAY "whole" *.############ %STDERRS
"""

ARIMA_GRETL = MACRO + """smpl 1960:3 2000:1
arima 1 1 1 ; ly --quiet
matrix s = $stderr
loop i=1..3 --quiet
  printf "short %.12g\\n", s[i]
endloop
fcast 2000:2 2000:4 --dynamic --quiet
matrix f = $fcse
loop i=1..3 --quiet
  printf "steps %.12g\\n", f[i]
endloop
smpl full
arima 1 1 1 ; ly --quiet
matrix s = $stderr
loop i=1..3 --quiet
  printf "whole %.12g\\n", s[i]
endloop
"""


def arima_claims(exe, work, source, failed):
    """What the BOXJENK and UFORECAST pages say of gretl's arima standard
    errors, and of its forecasts' (the ML variance RSS/N), computed again:
    ZOLT's numbers and gretl's, and the per cent gaps as the prose states
    them."""
    folder = os.path.join(work, "arima_claims")
    data = os.path.join(source, "..", "examples", "data")
    result, out = run(exe, folder, ARIMA_PROGRAM.split("\n"), batch_env(folder), data)
    zolt = {}
    for tag in ("short", "steps", "whole"):
        m = re.search(r"^" + tag + r"((?:\s+" + NUMBER + r")+)\s*$", out, re.M)
        zolt[tag] = [float(x) for x in m.group(1).split()] if m else []
    gretl = {"short": [], "steps": [], "whole": []}
    for name, number in gretl_lines(folder, ARIMA_GRETL)[0]:
        if name in gretl:
            gretl[name].append(number)
    if result.returncode != 0 or any(len(zolt[t]) != 3 or len(gretl[t]) != 3 for t in zolt):
        failed.append(f"arima claims: ZOLT {zolt}, gretl {gretl}")
        return

    def gap(tag, i):
        return 100.0 * (1.0 - gretl[tag][i] / zolt[tag][i])

    with open(os.path.join(source, "prose", "13-timeseries.txt"), encoding="utf-8") as f:
        prose = f.read()
    boxjenk = (f"are {gap('short', 1):.1f} and {gap('short', 2):.1f} per cent smaller than BOXJENK(MAXL)'s "
               f"({gretl['short'][1]:.4f} and {gretl['short'][2]:.4f} against {zolt['short'][1]:.4f} and "
               f"{zolt['short'][2]:.4f}), the constant's {gap('short', 0):.1f} per cent; over all 203 quarters "
               f"{gap('whole', 1):.1f} and {gap('whole', 2):.1f} per cent")
    if boxjenk not in prose:
        failed.append(f"the BOXJENK page should say: {boxjenk}")
    steps = {f"{gap('steps', i):.2f}" for i in range(3)}
    forecast = f"{steps.pop()} per cent smaller at every step"
    if steps or forecast not in prose:
        failed.append(f"the UFORECAST page should say: {forecast} (the steps' gaps: "
                      f"{[round(gap('steps', i), 4) for i in range(3)]})")


def store_claim(folder, failed):
    """gretl reads the file ZOLT's COPY wrote: quarterly, the same values."""
    script = MACRO + """scalar want = mean(dly)
open mydata.csv --quiet --preserve
printf "pd %d\\n", $pd
printf "nobs %d\\n", nobs(DLY)
printf "diff %.12g\\n", abs(mean(DLY) - want)
"""
    got = dict(gretl_lines(folder, script)[0])
    if got.get("pd") != 4 or got.get("nobs") != 203 or got.get("diff", 1.0) > 1e-10:
        failed.append(f"gretl's open of mydata.csv: {got} (want pd 4, nobs 203, the mean of dly)")


def main():
    exe, work, source = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(source, "..", "examples", "data")
    program, _, _ = page_example(os.path.join(source, "pages", "from-gretl-or-r.html"))
    result, out = run(exe, work, program, batch_env(work), data)
    if result.returncode != 0:
        print(f"the page's program stopped: status {result.returncode} (see {work}/example.out)")
        return 1
    program_lines = set(l for l in program if l.strip())
    failed = []
    zolt = {}
    for case in CASES:
        if case["line"] not in program_lines:
            failed.append(f"{case['line']}: not on the page")
            continue
        zolt[case["line"]] = read_report(report_of(case["line"], out, program_lines))
        if not zolt[case["line"]]["coeff"]:
            failed.append(f"{case['line']}: no coefficients in its report")
    gretl = shutil.which("gretlcli")
    if gretl and not failed:
        for case in CASES:
            z = zolt[case["line"]]
            g, ran = run_gretl(work, case["gretl"])
            if not g["coeff"]:
                failed.append(f"{case['line']}: gretl printed no coefficients: {ran.stdout[-500:]}")
                continue
            for what in ("coeff", "se"):
                if what not in case:
                    continue
                if len(z[what]) != len(g[what]):
                    failed.append(f"{case['line']}: {len(z[what])} {what} in ZOLT's report, {len(g[what])} in gretl's")
                    continue
                for i, (a, b) in enumerate(zip(z[what], g[what])):
                    if abs(a - b) > case[what] * max(1.0, abs(b)):
                        failed.append(f"{case['line']}: {what} {i + 1} is {a} in ZOLT, {b} in gretl")
            if "lnl" in case and (z["lnl"] is None or g["lnl"] is None or abs(z["lnl"] - g["lnl"]) > case["lnl"]):
                failed.append(f"{case['line']}: log L {z['lnl']} in ZOLT, {g['lnl']} in gretl")
        statistics_claims(out, work, failed)
        table_claim(out, work, failed)
        store_claim(work, failed)
        arima_claims(exe, work, source, failed)
    for f in failed:
        print(f)
    compared = "compared with gretl" if gretl else "ZOLT side only: gretlcli is not installed"
    print(f"{len(CASES)} rows, {compared}: {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
