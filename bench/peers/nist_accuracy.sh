#!/usr/bin/env bash
# LINREG on the eleven NIST StRD linear regression sets (from Debian's
# gretl-data, installed when missing): per set the minimum log relative
# error of the coefficients and of the standard errors against the
# certified values, beside the goal. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
ZOLT="${ZOLT:-build/zoltv9_pro}"
NIST=/usr/share/gretl/data/nist
[ -x "$ZOLT" ] || ./scripts/build.sh >/dev/null
if [ ! -f "$NIST/Filip.dat" ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gretl-data >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/peers/nist_accuracy.py "$(realpath "$ZOLT")" "$NIST" "$work"
