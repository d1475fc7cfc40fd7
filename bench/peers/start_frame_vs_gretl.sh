#!/usr/bin/env bash
# Start-up to the first painted frame under Xvfb: zoltv9_pro (interactive,
# its frame "Korvane Pro (32-bit)") against gretl's main window, each
# started RUNS times on a fresh server while an X client polls for the
# titled window's first painted pixels; prints the medians. gretl runs as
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

zolt_times=() gretl_times=()
for _ in $(seq "$RUNS"); do
  zolt_times+=("$(first_frame 'Korvane Pro (32-bit)' env XDG_CONFIG_HOME="$work/config" "$ZOLT")")
  gretl_times+=("$(first_frame 'gretl' runuser -u bench -- env HOME=/home/bench gretl)")
done
zolt=$(printf '%s\n' "${zolt_times[@]}" | median)
gretl=$(printf '%s\n' "${gretl_times[@]}" | median)
printf 'first painted frame: zoltv9_pro %.0f ms, gretl %.0f ms (median of %d)\n' \
  "$(echo "$zolt * 1000" | bc -l)" "$(echo "$gretl * 1000" | bc -l)" "$RUNS"

printf 'HALT\n' >"$work/halt.zpf"
batch=$(for _ in $(seq 21); do seconds "$ZOLT" -RUN "$work/halt.zpf"; done | median)
printf 'batch start (-RUN of HALT): %.1f ms (median of 21)\n' "$(echo "$batch * 1000" | bc -l)"
