#!/usr/bin/python3
"""Runs the programs of two help pages in batch mode on the published data
of examples/data and checks what they print against statsmodels: the
marginal effects after a probit and after a logit (at the means and
averaged, with their delta-method standard errors, and a discrete change)
against Probit.get_margeff and Logit.get_margeff and the normal and
logistic distribution functions, and the unit-root
regressions written out with LINREG (each lag's AIC and Dickey-Fuller t,
the chosen lag and its statistic) against adfuller, whose critical values
must also round to the page's table; and the DLM page's log likelihoods
of the Nile against UnobservedComponents' exact diffuse one.
Usage: check_page_numbers.py ZOLTV9_PRO WORK HELP_SOURCE"""
import gzip
import html
import os
import re
import shutil
import sys
import xml.etree.ElementTree as ET

import numpy as np
import pandas as pd
import statsmodels.api as sm
from scipy.special import expit
from scipy.stats import norm
from scipy.stats import pearsonr
from statsmodels.stats.diagnostic import het_breuschpagan, het_white
from statsmodels.tsa.stattools import adfuller

from run_help_examples import batch_env, page_example, run

failures = []
# The published data sets of Debian's gretl-data package.
GRETL_DATA = "/usr/share/gretl/data"


def check(condition, what):
    if not condition:
        failures.append(what)


def run_page(exe, work, source, page, edit=None):
    """The page's program run in a folder of its own (each line changed by
    EDIT when given): its output, the page's text and the data folder."""
    path = os.path.join(source, "pages", page)
    program, _, _ = page_example(path)
    folder = os.path.join(work, page[:-5] + ("_edited" if edit else ""))
    if edit:
        program = [edit(line) for line in program]
    data = os.path.join(source, "..", "examples", "data")
    result, out = run(exe, folder, program, batch_env(folder), data)
    check(result.returncode == 0, f"{page}: exit status {result.returncode}")
    with open(path, encoding="utf-8") as f:
        return out, f.read(), data


def numbers_after(out, label):
    """The numbers of the output line that starts with LABEL."""
    for line in out.split("\n"):
        if line.startswith(label):
            return [float(x) for x in re.findall(r"-?\d+\.\d+(?:e[-+]\d+)?", line[len(label):])]
    failures.append(f"no line starting {label!r} in the output")
    return []


def marginal_effects(exe, work, source, names=("WE", "KL6", "WA")):
    """The page's program, on its own regressors or on others: the lines
    take the model's list, so any number of coefficients gives its
    effects."""
    edit = None
    if list(names) != ["WE", "KL6", "WA"]:
        edit = lambda line: line.replace("WE KL6 WA", " ".join(names))
    out, _, data = run_page(exe, work, source, "marginal-effects.html", edit)
    m = pd.read_csv(os.path.join(data, "mroz.csv"))
    names = list(names)
    X = sm.add_constant(m[names].astype(float))
    # The probit's lines, then the logit's (each label starting "logit ").
    for model, cdf, prefix in ((sm.Probit, norm.cdf, ""), (sm.Logit, expit, "logit ")):
        fit = model(m["LFP"], X).fit(disp=0)
        at_mean = fit.get_margeff(at="mean")
        average = fit.get_margeff(at="overall")
        for i, name in enumerate(names):
            want = [at_mean.margeff[i], at_mean.margeff_se[i], average.margeff[i], average.margeff_se[i]]
            got = numbers_after(out, prefix + name + " ")
            check(len(got) == 4 and all(abs(a - b) < 1e-6 for a, b in zip(got, want)),
                  f"{prefix}marginal effects of {name}: {got}, statsmodels {want}")
        means = X.mean()
        one, none = means.copy(), means.copy()
        one["KL6"], none["KL6"] = 1.0, 0.0
        want = cdf(one @ fit.params) - cdf(none @ fit.params)
        got = numbers_after(out, prefix + "KL6 from 0 to 1:")
        check(len(got) == 1 and abs(got[0] - want) < 1e-6, f"{prefix}KL6 from 0 to 1: {got}, from statsmodels {want}")


def unit_roots(exe, work, source):
    out, page, data = run_page(exe, work, source, "unit-root-regressions.html")
    ly = np.log(pd.read_csv(os.path.join(data, "usmacro.csv"))["realgdp"].to_numpy(float))
    chosen = adfuller(ly, maxlag=4, regression="ct", autolag="AIC", regresults=True)
    # adfuller keys its candidates by regressor count: constant, trend and
    # the lagged level (the third), then one per lagged difference.
    for k in range(5):
        candidate = chosen[3].autolag_results[3 + k]
        got = numbers_after(out, f"lags {k} AIC")
        want = [candidate.aic, candidate.tvalues[2]]
        check(len(got) == 2 and abs(got[0] - want[0]) < 1e-3 and abs(got[1] - want[1]) < 1e-4,
              f"{k} lags: AIC and t {got}, statsmodels {want}")
    got = numbers_after(out, f"lags {chosen[3].usedlag} Dickey-Fuller t")
    check(len(got) == 1 and abs(got[0] - chosen[0]) < 1e-4,
          f"chosen regression: {got} with {chosen[3].usedlag} lags, statsmodels {chosen[0]}")
    # The page's table of critical values, by row, against statsmodels' for
    # the sample of the chosen regression.
    constant = adfuller(ly, maxlag=chosen[3].usedlag, regression="c", autolag=None)[4]
    for row, values in (("constant", constant), ("constant and trend", chosen[2])):
        m = re.search(r"<tr><td>" + row + r"</td><td>(\S+)</td><td>(\S+)</td><td>(\S+)</td></tr>", page)
        stated = [float(x) for x in m.groups()] if m else []
        want = [round(values[p], 2) for p in ("1%", "5%", "10%")]
        check(stated == want, f"critical values with a {row}: page {stated}, statsmodels {want}")


def check_recipe_numbers(out, d, adf_from, what):
    """What the recipes for a correlation's p-value, Breusch-Pagan and
    White, and an ADF statistic printed, against scipy and statsmodels on
    the same data D (realgdp, realcons, realdpi); the ADF regression
    starts at row ADF_FROM (two rows after the levels given to adfuller)."""
    dly, dlc = 100 * np.log(d.realgdp).diff(), 100 * np.log(d.realcons).diff()
    rows = dly.notna() & dlc.notna() & d.realdpi.notna()
    r, p = pearsonr(dly[rows], dlc[rows])
    n = int(rows.sum())
    got = numbers_after(out, "pairs") + numbers_after(out, "p-value")
    want = [r * np.sqrt((n - 2) / (1 - r * r)), p]
    check(len(got) == 2 and abs(got[0] - want[0]) < 1e-4 and abs(got[1] / want[1] - 1) < 1e-4,
          f"{what}: a correlation's t and p: {got}, scipy {want}")
    X = pd.DataFrame({"const": 1.0, "dly": dly, "dlc1": dlc.shift(1)})
    rows = X.notna().all(axis=1) & dlc.notna()
    resid = sm.OLS(dlc[rows], X[rows]).fit().resid
    for label, test in (("Breusch-Pagan", het_breuschpagan), ("White", het_white)):
        lm, pvalue, _, _ = test(resid, X[rows])
        got = numbers_after(out, label)
        check(len(got) == 2 and abs(got[0] - lm) < 1e-4 and abs(got[1] / pvalue - 1) < 1e-3,
              f"{what}: {label}: statistic and p {got}, statsmodels {lm} {pvalue}")
    ly = np.log(d.realgdp.to_numpy(float))
    stat, _, crit, store = adfuller(ly[adf_from - 2:], maxlag=1, regression="ct", autolag=None, store=True)
    got = numbers_after(out, "ADF")
    want = [stat, crit["1%"], crit["5%"], crit["10%"]]
    check(len(got) == 4 and abs(got[0] - stat) < 1e-4 and all(abs(a - b) < 6e-4 for a, b in zip(got[1:], want[1:])),
          f"{what}: ADF and MacKinnon's critical values: {got}, adfuller {want} on {store.nobs} entries")


def page_blocks(path, ids):
    """The example blocks of a page with the given ids, in the page's order."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    blocks = re.findall(r'<pre class="example" id="([^"]*)">(.*?)</pre>', text, re.S)
    return [html.unescape(body) for name, body in blocks if name in ids]


def recipe_tests(exe, work, source):
    """The recipes page's tests on its own quarterly data (1950:1 to
    2000:4, the ADF regression from 1972:1, entry 89), then their blocks
    on another published set: Johansen's Danish data (gretl-data's
    denmark, 1974:1 to 1987:3), log real income and money standing for
    GDP and consumption, the ADF regression from 1976:1 on 47 entries."""
    out, _, data = run_page(exe, work, source, "recipes.html")
    check_recipe_numbers(out, pd.read_csv(os.path.join(data, "usmacro.csv")), 88, "usmacro")
    # The file is gzip-compressed XML.
    with gzip.open(os.path.join(GRETL_DATA, "misc", "denmark.gdt")) as f:
        root = ET.parse(f).getroot()
    names = [v.get("name") for v in root.find("variables")]
    rows = [[float(x) for x in o.text.split()] for o in root.find("observations")]
    dk = pd.DataFrame(rows, columns=names)
    d = pd.DataFrame({"realgdp": np.exp(dk.LRY), "realcons": np.exp(dk.LRM), "realdpi": dk.IBO})
    folder, csv = os.path.join(work, "recipes_denmark"), os.path.join(work, "denmark_data")
    os.makedirs(csv, exist_ok=True)
    d.to_csv(os.path.join(csv, "denmark.csv"), index=False, float_format="%.17g")
    program = ["CALENDAR(Q) 1974:1", "ALLOCATE 1987:3", "OPEN DATA denmark.csv",
               "DATA(FORMAT=CDF,ORG=COLUMNS) 1974:1 1987:3 realgdp realcons realdpi", "CLOSE DATA",
               "SET dly = 100*(log(realgdp) - log(realgdp{1}))", "SET dlc = 100*(log(realcons) - log(realcons{1}))",
               "CMOMENT(CORRELATE,NOPRINT)", "# dly dlc realdpi"]
    for block in page_blocks(os.path.join(source, "pages", "recipes.html"), ("recipe-corr-p", "recipe-het", "recipe-adf")):
        program += block.replace("1972:1 2000:4", "1976:1 1987:3").split("\n")
    result, out = run(exe, folder, program, batch_env(folder), csv)
    check(result.returncode == 0, f"the recipes on the Danish data: exit status {result.returncode}")
    check_recipe_numbers(out, d, 8, "denmark")


def dlm_likelihood(exe, work, source):
    """The DLM page's figures for the Nile local level: ZOLT's log
    likelihood at the variances it names, statsmodels' exact diffuse one,
    and the gap between them, 1/2 log 2 pi for the one diffuse state."""
    with open(os.path.join(source, "prose", "13-timeseries.txt"), encoding="utf-8") as f:
        prose = f.read()
    m = re.search(r"by (\d+\.\d+) for each diffuse state: (-\d+\.\d+) against (-\d+\.\d+) for the Nile "
                  r"local level with variances (\d+\.?\d*) and (\d+\.?\d*)", prose)
    check(m is not None, "the DLM page no longer states its Nile figures in the words this check reads")
    if m is None:
        return
    gap, stated_zolt, stated_exact, sw, sv = m.groups()
    folder, data = os.path.join(work, "dlm"), os.path.join(work, "dlm_data")
    os.makedirs(data)
    nile = os.path.join(source, "..", "tests", "instructions", "timeseries", "data", "nile.csv")
    with open(nile, encoding="utf-8") as f:
        rows = [line for line in f if not line.startswith("#")]
    with open(os.path.join(data, "nile.csv"), "w", encoding="utf-8") as f:
        f.writelines(rows)
    program = ["CALENDAR(A) 1871", "ALLOCATE 1970:1", "OPEN DATA nile.csv",
               "DATA(FORMAT=CDF,ORG=COL) 1871:1 1970:1 nile",
               f"DLM(A=1.0,C=1.0,Y=nile,SW={float(sw)},SV={float(sv)},PRESAMPLE=DIFFUSE,NOPRINT)",
               'DISPLAY "logl" *.######## %LOGL']
    result, out = run(exe, folder, program, batch_env(folder), data)
    check(result.returncode == 0, f"DLM of the Nile: exit status {result.returncode}")
    got = numbers_after(out, "logl")
    y = np.array([float(r) for r in rows[1:]])
    fit = sm.tsa.UnobservedComponents(y, "llevel", use_exact_diffuse=True).smooth([float(sv), float(sw)])
    check(fit.nobs_diffuse == 1, f"the Nile local level has {fit.nobs_diffuse} diffuse states")
    check(len(got) == 1 and f"{got[0]:.4f}" == stated_zolt, f"DLM's log likelihood {got}, the page {stated_zolt}")
    check(f"{fit.llf:.4f}" == stated_exact, f"statsmodels' log likelihood {fit.llf}, the page {stated_exact}")
    check(len(got) == 1 and abs(got[0] - fit.llf - 0.5 * np.log(2 * np.pi)) < 1e-6 and
          f"{0.5 * np.log(2 * np.pi):.4f}" == gap, f"the gap: DLM {got}, statsmodels {fit.llf}, the page {gap}")


def main():
    exe, work, source = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    marginal_effects(exe, work, source)
    # Two more regressors, KL6 no longer third: the same lines serve.
    marginal_effects(exe, work, source, ("WE", "K618", "KL6", "WA", "FAMINC"))
    unit_roots(exe, work, source)
    recipe_tests(exe, work, source)
    dlm_likelihood(exe, work, source)
    for f in failures:
        print(f)
    print(f"4 pages checked against statsmodels and scipy, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
