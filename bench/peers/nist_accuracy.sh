#!/usr/bin/env bash
# LINREG on the eleven NIST StRD linear regression sets (from Debian's
# gretl-data, installed when missing): per set the minimum log relative
# error of the coefficients and of the standard errors against the
# certified values, beside the goal. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup
NIST=/usr/share/gretl/data/nist
[ -f "$NIST/Filip.dat" ] || apt_install gretl-data
/usr/bin/python3 bench/peers/nist_accuracy.py "$(realpath "$ZOLT")" "$NIST" "$work"
