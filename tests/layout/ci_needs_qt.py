#!/usr/bin/env python3
"""Under CI a missing Qt stops the configuration.

Without Qt the window module is not built and the Qt tests, the dialog-fit
runs and the desktop tests are never registered, so no skip check could
see them go. This configures the tree as CI does (CI=true) with Qt hidden
from CMake and fails unless the configuration stops, naming Qt; then the
same without CI, which must go past the window module.

Usage: ci_needs_qt.py CMAKE SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile

QT_MESSAGE = "Qt 6 (Gui, Widgets, PrintSupport) was not found"


def configure(cmake, source, ci):
    """(exit status, output) of a configuration with Qt hidden."""
    env = dict(os.environ)
    env.pop("CI", None)
    if ci:
        env["CI"] = "true"
    # No compiler cache is asked for: the configuration compiles nothing.
    env["CCACHE_DISABLE"] = "1"
    with tempfile.TemporaryDirectory(prefix="ci_needs_qt.") as build:
        run = subprocess.run([cmake, "-S", source, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON"],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return run.returncode, run.stdout


def main():
    cmake, source = sys.argv[1], sys.argv[2]
    status, output = configure(cmake, source, ci=True)
    if status == 0 or QT_MESSAGE not in output:
        print(output)
        print(f"FAIL: with CI=true and no Qt the configuration went on (status {status})")
        return 1
    status, output = configure(cmake, source, ci=False)
    if QT_MESSAGE in output:
        print(output)
        print("FAIL: without CI a missing Qt stopped the configuration")
        return 1
    print("ok: CI stops without Qt; other builds go on without it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
