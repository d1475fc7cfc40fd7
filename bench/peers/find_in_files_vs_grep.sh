#!/usr/bin/env bash
# Find in Files against grep over the same 2,000 program files (100 MB in
# all, lines of instructions and comments with one LINREG line in about
# 40), whole process, warm cache, several runs in turn; prints the medians
# and their ratios:
#  - a plain text, case-sensitive: find_in_files_run against grep -rn;
#  - a regular expression of the same meaning: against grep -rnE (the
#    editor's syntax writes groups \( \) and a bare parenthesis for
#    itself, POSIX's the other way round).
# Both list the same lines (checked before timing). find_in_files_run is
# the search of the Find in Files command without its windows.
# Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
RUNS="${RUNS:-7}"
RUN=build/bench/find_in_files_run
build_when_missing "$RUN"
make_workdir
/usr/bin/python3 - "$work/files" <<'PY'
import os, random, sys
root = sys.argv[1]
rs = random.Random(7612)
words = ['SET', 'PRINT', 'SMPL', 'DATA', 'GRAPH', 'COMPUTE', 'DISPLAY', 'STATISTICS', 'BOXJENK', 'ESTIMATE']
names = ['gdp', 'cons', 'inv', 'rate', 'm1', 'infl', 'u', 'x1', 'x2', 'resids']
for d in range(20):
    os.makedirs(os.path.join(root, 'dir%02d' % d), exist_ok=True)
    for f in range(100):
        lines, size = [], 0
        while size < 50000:
            r = rs.random()
            if r < 0.025:
                line = 'LINREG(ROBUSTERRORS) %s 1950:1 2000:4\n# CONSTANT %s{1}' % (rs.choice(names), rs.choice(names))
            elif r < 0.2:
                line = '* %s' % ' '.join(rs.choice(names) for _ in range(rs.randint(3, 12)))
            else:
                line = '%s %s = %s + %.4f*%s' % (rs.choice(words), rs.choice(names), rs.choice(names), rs.random(), rs.choice(names))
            lines.append(line)
            size += len(line) + 1
        with open(os.path.join(root, 'dir%02d' % d, 'prog%03d.zpf' % f), 'w') as out:
            out.write('\n'.join(lines) + '\n')
PY
files="$work/files"
echo "files: $(find "$files" -name '*.zpf' | wc -l), $(du -sm "$files" | cut -f1) MB"
# compare NAME OURS-PATTERN GREP-PATTERN GREP-OPTION [OURS-OPTION...]: the
# same lines from both first (which also warms the cache), then the timing.
compare() {
  local name=$1 ours=$2 theirs=$3 option=$4
  shift 4
  "$RUN" "$files" "$ours" -case "$@" | sort > "$work/ours.txt" || true
  grep "$option" "$theirs" "$files" | sort > "$work/grep.txt"
  cmp -s "$work/ours.txt" "$work/grep.txt" || { echo "$name: the lines differ from grep's"; exit 1; }
  local lines
  lines=$(wc -l < "$work/grep.txt")
  time_in_turn zt "$RUN '$files' '$ours' -case $*" gt "grep $option '$theirs' '$files'"
  printf '%-34s %6d lines  Find in Files %.3f s  grep %-4s %.3f s  ratio %s\n' "$name" "$lines" "$zt" "$option" "$gt" \
    "$(ratio "$zt" "$gt")"
}
# About four matches a file, then one line in 40 (80,000 records to keep).
compare "plain text" 'LINREG(ROBUSTERRORS) gdp' 'LINREG(ROBUSTERRORS) gdp' -rn
compare "regular expression" 'LINREG([A-Z]+) gdp' 'LINREG\([A-Z]+\) gdp' -rnE -regex
compare "plain text, every 40th line" LINREG LINREG -rn
compare "regular expression, every 40th" 'LIN[A-Z]+G(' 'LIN[A-Z]+G\(' -rnE -regex
