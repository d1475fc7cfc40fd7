#!/usr/bin/env bash
# Start-up to the first painted frame under Xvfb: zoltv9_pro (interactive,
# its frame "Korvane Pro (32-bit)" with the empty editor a start without
# files shows) against gretl's main window, and zoltv9_pro's bare frame
# (the setting NEWWIND off) and its frame with a program file of 10^5
# lines (2.8 MB) named on the command line (loaded before the first
# paint), each started RUNS times in turn on a fresh server while an X
# client polls for the titled window's first painted pixels; prints the
# medians. gretl runs as
# the user "bench" (made once), since as root it stops to ask. Then the
# batch start of zoltv9_pro (-RUN of a HALT program) for comparison with
# earlier figures. Not run by the tests.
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
mkdir -p "$work/bare/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=0\n' >"$work/bare/Quenmark/ZOLT.ini"
awk 'BEGIN { for (i = 1; i <= 100000; ++i) printf "x%06d = x%06d + 1.2345 * y\n", i, i - 1 }' >"$work/big.zpf"

# first_frame TITLE CMD...: seconds from the start of CMD to its first
# painted window, on a display of its own.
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

zolt_times=() gretl_times=() bare_times=() big_times=()
frame='Korvane Pro (32-bit)'
for _ in $(seq "$RUNS"); do
  zolt_times+=("$(first_frame "$frame" env XDG_CONFIG_HOME="$work/config" "$ZOLT")")
  gretl_times+=("$(first_frame 'gretl' runuser -u bench -- env HOME=/home/bench gretl)")
  bare_times+=("$(first_frame "$frame" env XDG_CONFIG_HOME="$work/bare" "$ZOLT")")
  big_times+=("$(first_frame "$frame" env XDG_CONFIG_HOME="$work/config" "$ZOLT" "$work/big.zpf")")
done
ms() { printf '%s\n' "$@" | median | awk '{printf "%.0f", $1 * 1000}'; }
printf 'first painted frame: zoltv9_pro with its empty editor %s ms, gretl %s ms (median of %d)\n' \
  "$(ms "${zolt_times[@]}")" "$(ms "${gretl_times[@]}")" "$RUNS"
printf 'zoltv9_pro bare frame (NEWWIND=0) %s ms; with a 10^5-line file %s ms\n' \
  "$(ms "${bare_times[@]}")" "$(ms "${big_times[@]}")"

printf 'HALT\n' >"$work/halt.zpf"
batch=$(for _ in $(seq 21); do seconds "$ZOLT" -RUN "$work/halt.zpf"; done | median)
printf 'batch start (-RUN of HALT): %.1f ms (median of 21)\n' "$(echo "$batch * 1000" | bc -l)"
