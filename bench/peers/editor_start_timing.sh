#!/usr/bin/env bash
# Start-up to the first painted frame under Xvfb, with text windows: the
# bare frame (the setting NEWWIND off), the frame with its empty editor
# (what a start without files shows), gretl's main window, and the frame
# with a program file of 10^5 lines (2.8 MB) opened from the command line.
# Each is started RUNS times in turn on a fresh server while an X client
# polls for the titled window's first painted pixels (files named on the
# command line are loaded before the first paint); prints the medians.
# gretl runs as the user "bench" (made once), since as root it stops to
# ask. Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 7
need_gretl
command -v Xvfb >/dev/null || apt_install xvfb
id bench >/dev/null 2>&1 || useradd -m bench
cc -O2 -o "$work/probe" bench/peers/first_frame_probe.c -lxcb
chmod 755 "$work" "$work/probe"
ZOLT=$(readlink -f "$ZOLT")

# Settings without the new window at start.
mkdir -p "$work/bare/Quenmark" "$work/editor"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=0\n' >"$work/bare/Quenmark/ZOLT.ini"
# 10^5 lines of 28 bytes.
awk 'BEGIN { for (i = 1; i <= 100000; ++i) printf "x%06d = x%06d + 1.2345 * y\n", i, i - 1 }' >"$work/big.zpf"

first_frame() {
  local title=$1
  shift
  Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X77 ] && break; sleep 0.05; done
  local start
  start=$EPOCHREALTIME
  DISPLAY=:77 "$@" >/dev/null 2>&1 &
  local app=$!
  DISPLAY=:77 "$work/probe" "$title" "$start" 30 || echo "nan"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
}

bare=() editor=() gretl=() big=()
frame='Korvane Pro (32-bit)'
for _ in $(seq "$RUNS"); do
  bare+=("$(first_frame "$frame" env XDG_CONFIG_HOME="$work/bare" "$ZOLT")")
  editor+=("$(first_frame "$frame" env XDG_CONFIG_HOME="$work/editor" "$ZOLT")")
  gretl+=("$(first_frame 'gretl' runuser -u bench -- env HOME=/home/bench gretl)")
  big+=("$(first_frame "$frame" env XDG_CONFIG_HOME="$work/editor" "$ZOLT" "$work/big.zpf")")
done
ms() { printf '%s\n' "$@" | median | awk '{printf "%.0f", $1 * 1000}'; }
echo "first painted frame, median of $RUNS:"
echo "  bare frame (NEWWIND=0):         $(ms "${bare[@]}") ms"
echo "  frame with its empty editor:    $(ms "${editor[@]}") ms"
echo "  gretl main window:              $(ms "${gretl[@]}") ms"
echo "  frame with a 10^5-line file:    $(ms "${big[@]}") ms"
