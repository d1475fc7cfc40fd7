#!/usr/bin/python3
"""Fails when ctest skipped a test that the allow-list does not name.

Usage: check_skips.py RESULTS.xml ALLOWED_SKIPS

RESULTS.xml is ctest's --output-junit report. A test counts as skipped
when its case holds a <skipped> element (a Google Test skip, a skip
return code) or ctest did not run it. ALLOWED_SKIPS holds one line per
test that may skip: its name, blanks, and why (blank lines and lines
starting with # are ignored). Each skip not allowed is printed with the
reason the test gave, and the exit status is 1.
"""
import re
import sys
import xml.etree.ElementTree as ET


def read_allowed(path):
    allowed = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) < 2:
                sys.exit(f"{path}:{number}: {parts[0]} gives no reason for its skip")
            allowed[parts[0]] = parts[1]
    return allowed


def skip_reason(case):
    """The message the test printed with its skip, else ctest's own."""
    out = case.findtext("system-out") or ""
    said = re.search(r": Skipped\n(.*)", out)
    if said and said.group(1).strip():
        return said.group(1).strip()
    skipped = case.find("skipped")
    if skipped is not None and skipped.get("message"):
        return skipped.get("message")
    return "status " + (case.get("status") or "unknown")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    allowed = read_allowed(sys.argv[2])
    cases = ET.parse(sys.argv[1]).getroot().iter("testcase")
    refused = []
    for case in cases:
        skipped = case.find("skipped") is not None or case.get("status") in ("notrun", "disabled")
        if skipped and case.get("name") not in allowed:
            refused.append((case.get("name"), skip_reason(case)))
    for name, reason in refused:
        print(f"SKIPPED: {name}: {reason}")
    if refused:
        print(f"{len(refused)} test(s) skipped; on CI a test that cannot run fails the run "
              f"(install what it needs with scripts/install-deps.sh, or name it with its reason in {sys.argv[2]})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
