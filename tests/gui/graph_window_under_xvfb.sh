#!/usr/bin/env bash
# A graph file named on the workbench's command line opens in a graph
# window that draws it, as a person sees it under Xvfb: a batch run keeps
# a graph of two series as a ZGF file, the workbench opens it, and the
# window's area on the screen is white with the lines, axes and title
# drawn dark on it (graph.png shows it).
# Usage: graph_window_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$1 work=$2
exe=$build/zoltv9_pro
. "$(dirname "$script")/xvfb_session.sh" 1024x768 "$@"

cat >two.zpf <<'PROGRAM'
CALENDAR 1990 1 4
ALLOCATE 40
SET y = sin(t/3)+t/20
SET z = cos(t/4)
GSAVE(FORMAT=ZGF) "two*.zgf"
GRAPH(HEADER="Two Series") 2
# y
# z
PROGRAM
"$exe" -RUN two.zpf >batch.log 2>&1 || fail "the batch run failed: $(cat batch.log two.out)"
[ -s two1.zgf ] || fail "no graph file was kept: $(cat two.out)"

frame_id() { xdotool search --name '^Korvane Pro \(32-bit\)' | head -1; }
has_frame() { [ -n "$(frame_id)" ]; }
"$exe" two1.zgf >run.log 2>&1 &
pid=$!
poll has_frame || { kill "$pid"; fail "no frame appeared: $(cat run.log)"; }
# The part of the window's client area the graph takes, wherever the
# desktop put the window: 10 pixels in from its sides and below its title
# bar, half as high as the window is wide.
shows_document() { [ -n "$(active_document)" ]; }
poll shows_document || { kill "$pid"; fail "no graph window appeared"; }
read -r left _ right bottom <<<"$(active_document)"
region=$((right - left - 20))x$(((right - left) / 2))+$((left + 10))+$((bottom + 10))
dark_share() { convert graph.png -crop "$region" -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:; }
white_share() { convert graph.png -crop "$region" -fill black +opaque white -format '%[fx:mean]' info:; }
drawn() {
  import -window root graph.png 2>/dev/null || return 1
  awk -v d="$(dark_share)" -v w="$(white_share)" 'BEGIN { exit !(d > 0.005 && d < 0.3 && w > 0.6) }'
}
poll drawn || { kill "$pid"; fail "the graph window shows no graph (dark $(dark_share), white $(white_share))"; }
kill "$pid"
wait "$pid" 2>/dev/null
echo "PASS: the graph window draws the graph file (dark $(dark_share), white $(white_share))"
