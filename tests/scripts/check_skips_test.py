#!/usr/bin/python3
"""scripts/check_skips.py on reports written by ctest itself: a small test
folder (CTestTestfile.cmake) whose tests pass, skip as a Google Test skips
(by its output) or by a skip return code, and whose report the checker
must refuse unless the allow-list names every skip.

Usage: check_skips_test.py CHECK_SKIPS.py WORK_DIR
"""
import os
import shutil
import subprocess
import sys

checker, work = sys.argv[1], sys.argv[2]

# A test printing what a Google Test skip prints.
GTEST_SKIP_OUTPUT = "x_test.cpp:12: Skipped\\nnumpy missing\\n[  SKIPPED ] Oracle.Mean (0 ms)"

TESTS = f"""
add_test(Passes "/bin/true")
add_test(Oracle.Mean "/usr/bin/printf" "{GTEST_SKIP_OUTPUT}")
set_tests_properties(Oracle.Mean PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
add_test(NoDevice "/bin/sh" "-c" "exit 77")
set_tests_properties(NoDevice PROPERTIES SKIP_RETURN_CODE 77)
"""

# (allow-list, exit status, texts the output must hold, texts it must not)
CASES = [
    ("", 1, ["SKIPPED: Oracle.Mean: numpy missing", "SKIPPED: NoDevice:", "2 test(s) skipped"], ["Passes"]),
    ("# comment\n\nNoDevice  no such device here\n", 1, ["SKIPPED: Oracle.Mean: numpy missing", "1 test(s)"],
     ["NoDevice"]),
    ("Oracle.Mean  numpy is not on this machine\nNoDevice  no such device here\n", 0, [], ["SKIPPED"]),
    ("Oracle.Mean\n", None, ["gives no reason"], []),
]

shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
with open(os.path.join(work, "CTestTestfile.cmake"), "w") as f:
    f.write(TESTS)
results = os.path.join(work, "results.xml")
subprocess.run(["ctest", "--test-dir", work, "--output-junit", results], stdout=subprocess.DEVNULL, check=True)

failed = 0
for number, (allowed, status, present, absent) in enumerate(CASES, 1):
    allow_file = os.path.join(work, f"allowed{number}.txt")
    with open(allow_file, "w") as f:
        f.write(allowed)
    run = subprocess.run([sys.executable, checker, results, allow_file], capture_output=True, text=True)
    said = run.stdout + run.stderr
    problems = []
    if status is None:
        if run.returncode == 0:
            problems.append("exit status 0, expected a refusal")
    elif run.returncode != status:
        problems.append(f"exit status {run.returncode}, expected {status}")
    problems += [f"no '{text}'" for text in present if text not in said]
    problems += [f"'{text}' named" for text in absent if text in said]
    if problems:
        failed += 1
        print(f"case {number}: " + "; ".join(problems) + "\n--- the checker said:\n" + said)
print(f"{len(CASES) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
