#!/bin/sh
# By hand (./test.sh does not need LibreOffice): runs the two COPY programs
# of this folder and has LibreOffice convert every file they write to CSV,
# so the tables can be compared with what the programs print. The dBase
# files need libreoffice-base-drivers. Usage: libreoffice_check.sh BUILD_DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/copy_round_trip.zpf "$here"/copy_days.zpf "$work"
cd "$work"
"$1"/zoltv9_pro -RUN copy_round_trip.zpf copy_days.zpf
for f in monthly.wk1 monthly.dif monthly.dbf days.wk1 days.dbf; do
  filter=""
  case $f in *.dbf) filter=--infilter=dBase ;; esac
  soffice --headless $filter --convert-to csv --outdir "csv-$f" "$f" >/dev/null 2>&1
  echo "== $f"
  cat "csv-$f"/*.csv
done
