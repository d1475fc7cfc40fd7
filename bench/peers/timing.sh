# Shared by the peer scripts (sourced from the project's root).
timing_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# peer_setup [RUNS]: RUNS (default given, else 7), ZOLT, PY and the work
# folder $work; builds zoltv9_pro when it is missing.
peer_setup() {
  RUNS="${RUNS:-${1:-7}}"
  ZOLT="${ZOLT:-build/zoltv9_pro}"
  PY=/usr/bin/python3
  build_when_missing "$ZOLT"
  make_workdir
}
# build_when_missing FILE: builds the project, benchmarks included, when
# FILE is no executable.
build_when_missing() { [ -x "$1" ] || ./scripts/build.sh -DZOLT_BENCH=ON >/dev/null; }
# apt_install PKG...: installs Debian packages quietly.
apt_install() {
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
# need_gretl: installs gretl when gretlcli is missing.
need_gretl() { command -v gretlcli >/dev/null || apt_install gretl; }
# need_python PKG...: installs the python3-NAME packages when Debian's
# Python cannot import every NAME.
need_python() {
  local modules=() p
  for p in "$@"; do modules+=("${p#python3-}"); done
  /usr/bin/python3 -c "import $(IFS=,; echo "${modules[*]}")" 2>/dev/null || apt_install "$@"
}
# make_workdir: $work, a temporary folder removed when the script ends.
make_workdir() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
# seconds CMD...: wall-clock seconds of one whole run, output discarded.
# The shell's own clock: a date process on each side would add its start-up
# to every figure.
seconds() { local t0 t1; t0=$EPOCHREALTIME; "$@" >/dev/null 2>&1; t1=$EPOCHREALTIME; echo "$t1 - $t0" | bc -l; }
# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# pinned_run NAME CMD...: one run on the cores in $CORES; appends
# "wall cpu peak_kb" to the file NAME, the seconds to the microsecond
# (timed_run.py: time(1) gives only hundredths, too coarse for short runs).
pinned_run() {
  local name=$1; shift
  /usr/bin/python3 "$timing_folder/timed_run.py" "$name" "$CORES" "$@"
}
# median_column NAME K: the median of column K of the file NAME.
median_column() { awk -v k="$2" '{print $k}' "$1" | median; }
# pinned_in_turn NAME 'COMMAND' [NAME 'COMMAND' ...]: RUNS rounds on the
# cores in $CORES, each command run once a round in the order given (so a
# busy spell of the machine falls on all of them), its pinned_run figures
# in the file NAME, emptied first.
pinned_in_turn() {
  local names=() commands=() i
  while [ $# -gt 1 ]; do names+=("$1"); commands+=("$2"); shift 2; done
  for i in "${!names[@]}"; do : > "${names[i]}"; done
  for _ in $(seq "$RUNS"); do
    for i in "${!names[@]}"; do eval "pinned_run \"\${names[i]}\" ${commands[i]}"; done
  done
}
# job_added_in_turn ZBASE ZJOB PBASE PJOB: RUNS rounds on the cores in
# $CORES, each running zoltv9_pro on the programs ZBASE (the set-up alone)
# and ZJOB (the set-up and the job) and gretl on the scripts PBASE and
# PJOB, in turn; their pinned_run figures in $work/zbase, zjob, pbase and
# pjob. added K BASE JOB: what the job adds to the median of column K
# (1 wall, 2 cpu, 3 peak KiB) of those files.
job_added_in_turn() {
  pinned_in_turn "$work/zbase" "'$ZOLT' -RUN '$1'" "$work/zjob" "'$ZOLT' -RUN '$2'" \
    "$work/pbase" "gretlcli -b '$3'" "$work/pjob" "gretlcli -b '$4'"
}
added() { echo "$(median_column "$work/$3" "$1") - $(median_column "$work/$2" "$1")" | bc -l; }
# absolute_zolt: $ZOLT made absolute, for a script that changes folder.
absolute_zolt() { case $ZOLT in /*) ;; *) ZOLT="$PWD/$ZOLT" ;; esac; }
# show_load: the load average, since the figures depend on it.
show_load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"; }
# all_cores: every core of the machine, as taskset takes them.
all_cores() { echo "0-$(($(nproc) - 1))"; }
# pinned_pair LABEL ZPF INP: RUNS rounds on the cores in $CORES, each
# running zoltv9_pro on ZPF and gretl on INP in turn; prints LABEL with
# the median wall and cpu seconds of both and their ratios.
pinned_pair() {
  local z="$work/zolt.runs" g="$work/gretl.runs"
  pinned_in_turn "$z" "'$ZOLT' -RUN '$2'" "$g" "gretlcli -b '$3'"
  printf '%s: zoltv9_pro wall %.3f s, cpu %.2f s; gretl %.3f s, %.2f s; ratios %s, %s\n' "$1" \
    "$(median_column "$z" 1)" "$(median_column "$z" 2)" "$(median_column "$g" 1)" "$(median_column "$g" 2)" \
    "$(ratio "$(median_column "$z" 1)" "$(median_column "$g" 1)")" \
    "$(ratio "$(median_column "$z" 2)" "$(median_column "$g" 2)")"
}
# time_in_turn NAME 'COMMAND' [NAME 'COMMAND' ...]: RUNS rounds, each
# command run once a round in the order given (so a busy spell of the
# machine falls on all of them); then the median seconds of each command
# in the shell variable NAME.
time_in_turn() {
  local names=() commands=() i
  while [ $# -gt 1 ]; do names+=("$1"); commands+=("$2"); shift 2; done
  for i in "${!names[@]}"; do : > "$work/${names[i]}.seconds"; done
  for _ in $(seq "$RUNS"); do
    for i in "${!names[@]}"; do seconds eval "${commands[i]}" >> "$work/${names[i]}.seconds"; done
  done
  for i in "${!names[@]}"; do printf -v "${names[i]}" '%s' "$(median < "$work/${names[i]}.seconds")"; done
}
# ratio A B: A / B to two decimals.
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
# one_core_and_every_core 'ZOLT_COMMAND' 'PEER_COMMAND': RUNS rounds of
# the two in turn pinned to the cores in $CORES (pinned_in_turn, into
# $work/one_core.zolt and $work/one_core.peer), then RUNS rounds in turn
# on every core (median wall seconds in zall and pall).
one_core_and_every_core() {
  pinned_in_turn "$work/one_core.zolt" "$1" "$work/one_core.peer" "$2"
  time_in_turn zall "$1" pall "$2"
}
# one_core_and_every_core_ratios: what one_core_and_every_core measured,
# " one core: cpu Z s against P s (ratio R); every core: wall Z s against
# P s (ratio R)", and a new line.
one_core_and_every_core_ratios() {
  local z p
  z=$(median_column "$work/one_core.zolt" 2) p=$(median_column "$work/one_core.peer" 2)
  printf ' one core: cpu %.3f s against %.3f s (ratio %s);' "$z" "$p" "$(ratio "$z" "$p")"
  printf ' every core: wall %.3f s against %.3f s (ratio %s)\n' "$zall" "$pall" "$(ratio "$zall" "$pall")"
}
# wall_cpu_peak_ratios ZOLT_RUNS PEER PEER_RUNS: the medians of two
# pinned_run files, "zoltv9_pro wall W s, cpu C s, peak M MiB; PEER W s,
# C s, M MiB; ratios w, c, m", and a new line.
wall_cpu_peak_ratios() {
  printf 'zoltv9_pro wall %.2f s, cpu %.2f s, peak %.0f MiB; %s %.2f s, %.2f s, %.0f MiB; ratios %s, %s, %s\n' \
    "$(median_column "$1" 1)" "$(median_column "$1" 2)" "$(echo "$(median_column "$1" 3) / 1024" | bc -l)" "$2" \
    "$(median_column "$3" 1)" "$(median_column "$3" 2)" "$(echo "$(median_column "$3" 3) / 1024" | bc -l)" \
    "$(ratio "$(median_column "$1" 1)" "$(median_column "$3" 1)")" \
    "$(ratio "$(median_column "$1" 2)" "$(median_column "$3" 2)")" \
    "$(ratio "$(median_column "$1" 3)" "$(median_column "$3" 3)")"
}
# wide_csv FILE ROWS COLS: ROWS lines of COLS normal draws "%.6f" (seed
# 97) under a heading line V1 .. VCOLS, made when FILE is missing or
# empty; wide_program FILE ROWS COLS: the program that reads it whole and
# shows its first and last cells.
wide_csv() {
  [ -s "$1" ] || "$PY" - "$2" "$3" "$1" <<'PY'
import sys
import numpy as np
rows, cols, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = np.random.default_rng(97)
with open(out, "w") as f:
    f.write(",".join("V%d" % (j + 1) for j in range(cols)) + "\n")
    for start in range(0, rows, 100):
        np.savetxt(f, rng.normal(size=(min(100, rows - start), cols)), fmt="%.6f", delimiter=",")
PY
}
wide_program() {
  printf 'ALLOCATE %s\nOPEN DATA %s\nDATA(FORMAT=CDF,ORG=COL)\nDISPLAY *.###### V1(1) V%s(%s)\n' "$2" "$1" "$3" "$2"
}
# need_gnuplot: installs gnuplot when it is missing.
need_gnuplot() { command -v gnuplot >/dev/null || apt_install gnuplot-nox; }
# gretl_store CSV GDTB: gretl's own binary data file, written once from
# CSV, so that every timed run reads its fastest form.
gretl_store() {
  printf 'open %s --quiet\nstore %s\n' "$1" "$2" > "$work/store.inp"
  gretlcli -b "$work/store.inp" >/dev/null
}
# peak_kb CMD...: the peak resident memory of one run, in KiB.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
# regression_data [ROWS]: program lines drawing ROWS (default 10^6) entries
# of ten normal regressors x1 .. x10 and y = 1 + sum (j/10) xj + a normal
# error; regression_card is the supplementary card of its LINREG.
regression_data() {
  echo "ALLOCATE ${1:-1000000}"
  for j in $(seq 10); do echo "SET x$j = %RAN(1.0)"; done
  printf 'SET y = 1'
  for j in $(seq 10); do printf ' + 0.%d*x%d' "$j" "$j"; done
  echo ' + %RAN(1.0)'
}
regression_card='# CONSTANT x1 x2 x3 x4 x5 x6 x7 x8 x9 x10'
# gretl_regression_series: the series lines of the same job for gretl,
# after its nulldata line.
gretl_regression_series() {
  for j in $(seq 10); do echo "series x$j = normal()"; done
  printf 'series y = 1'
  for j in $(seq 10); do printf ' + 0.%d*x%d' "$j" "$j"; done
  echo ' + normal()'
}
# var_csv FILE ROWS SEED: ROWS rows of a stationary six-variable VAR(1)
# with normal shocks (columns y1 .. y6, comma-separated, a header line).
var_csv() {
  "$PY" - "$1" "$2" "$3" <<'PY'
import sys
import numpy as np
rng = np.random.default_rng(int(sys.argv[3]))
n, T = 6, int(sys.argv[2])
A = 0.15 * np.eye(n) + 0.02
y = np.zeros((T, n))
e = rng.normal(size=(T, n))
for t in range(1, T):
    y[t] = A @ y[t - 1] + e[t]
np.savetxt(sys.argv[1], y, header=",".join("y%d" % (i + 1) for i in range(n)), comments="", delimiter=",",
           fmt="%.17g")
PY
}
# time_statement LABEL SETUP STATEMENT: the statement's own time, from RUNS
# runs in turn of the set-up with it once and with it eleven times (the
# median difference over ten), printed in ms after the label.
time_statement() {
  { echo "$2"; echo "$3"; } > "$work/one.zpf"
  { echo "$2"; for _ in $(seq 11); do echo "$3"; done; } > "$work/many.zpf"
  : > "$work/o"; : > "$work/m"
  for _ in $(seq "$RUNS"); do
    seconds "$ZOLT" -RUN "$work/one.zpf" >> "$work/o"
    seconds "$ZOLT" -RUN "$work/many.zpf" >> "$work/m"
  done
  printf '%s: %.1f ms\n' "$1" "$(echo "($(median < "$work/m") - $(median < "$work/o")) / 10 * 1000" | bc -l)"
}
