#!/usr/bin/env bash
# Reading 100,000 rows of three doubles from an SQLite table, whole process,
# several times in turn: zoltv9_pro's DATA(FORMAT=ODBC,ORG=COL) through
# unixODBC and the SQLite ODBC driver next to python3's sqlite3 module
# fetching the same query (Python start-up included). The reader runs its
# query twice (once to count the rows). Prints the median times and their
# ratio. Installs unixodbc and libsqliteodbc when missing. Not run by the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 7
driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so
[ -e "$driver" ] || apt_install unixodbc libsqliteodbc

"$PY" - "$work/bench.db" <<'PY'
import random
import sqlite3
import sys
random.seed(58)
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE t (A DOUBLE, B DOUBLE, C DOUBLE)")
db.executemany("INSERT INTO t VALUES (?, ?, ?)",
               [(random.random(), random.gauss(0, 1), i * 0.5) for i in range(100000)])
db.commit()
PY
printf '[benchdb]\nDriver=%s\nDatabase=%s\n' "$driver" "$work/bench.db" > "$work/odbc.ini"
export ODBCSYSINI="$work" ODBCINI="$work/odbc.ini"
query='SELECT A, B, C FROM t'
cat > "$work/read.zpf" <<ZPF
ALLOCATE 100000
OPEN ODBC benchdb
DATA(FORMAT=ODBC,ORG=COL,SQL="$query")
DISPLAY "sum" A(1)+B(50000)+C(100000)
ZPF
cat > "$work/read.py" <<PY
import sqlite3
rows = sqlite3.connect("$work/bench.db").execute("$query").fetchall()
print("sum", rows[0][0] + rows[49999][1] + rows[99999][2])
PY

time_in_turn z '"$ZOLT" -RUN "$work/read.zpf"' p '"$PY" "$work/read.py"'
grep -i -E 'sum|##' "$work/read.out" | head -n 3 || true
"$PY" "$work/read.py"
printf 'SQLite 10^5 x 3 through ODBC, whole process: DATA %.3f s, python3 sqlite3 %.3f s, ratio %s\n' \
  "$z" "$p" "$(ratio "$z" "$p")"
