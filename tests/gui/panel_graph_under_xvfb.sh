#!/usr/bin/env bash
# A graph of a whole panel series in the workbench, on a person's desktop
# (Xvfb with openbox): a program run from the input window with SOURCE
# draws two series of ten individuals of twenty years from 1935 with the
# key asked for at the upper left. The graph window shows a graph
# (panel_graph.png, left in WORK_DIR to be looked at: its key stands at
# the upper left, as asked), and the same graph saved by the window names the
# individuals 1 to 10 under its entries, and nothing else: no year.
# Usage: panel_graph_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"
start_window_manager

cat >panel.zpf <<'PROGRAM'
CALENDAR(PANELOBS=20,A) 1935:1
ALLOCATE 10//20
SET invest = 1.0/%indiv(t)+0.02*sin(t/3.0)
SET value = 0.5*invest
GSAVE(FORMAT=WMF) "panel*.emf"
GRAPH(WINDOW="Panel Graph",KEY=UPLEFT) 2
# invest
# value
PROGRAM

open_workbench
run_line 'SOURCE panel.zpf'
poll test -s panel1.emf || fail "the graph was not saved: $(cat run.log)"
shows_document() { [ -n "$(active_document)" ]; }
poll shows_document || fail "no graph window appeared"
shot panel_graph

# The texts the graph drew: the value scale's labels (with a decimal
# point) and the axis's.
axis=$(/usr/bin/python3 - <<'CHECK'
import struct
b = open("panel1.emf", "rb").read()
at, texts = 0, []
while at + 8 <= len(b):
    kind, size = struct.unpack_from("<II", b, at)
    if size < 8:
        break
    if kind == 84 and at + 52 <= len(b):
        n, off = struct.unpack_from("<II", b, at + 44)
        texts.append(b[at + off:at + off + 2 * n].decode("utf-16-le"))
    at += size
print(" ".join(t for t in texts if t.isdigit()))
CHECK
)
[ "$axis" = "1 2 3 4 5 6 7 8 9 10" ] || fail "the axis names '$axis', not the individuals 1 to 10"
kill "$pid"
wait "$pid" 2>/dev/null
echo "PASS: the panel graph names its individuals (look at panel_graph.png)"
