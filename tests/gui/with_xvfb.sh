#!/usr/bin/env bash
# Runs a command on a private Xvfb server of the given screen size. Each
# server takes a display number drawn at random from a wide range (a
# server scanning from 0 for a free one would take the number another has
# just given up, while that one still removes its socket) and names it
# once it accepts connections (-displayfd), so tests started side by side
# never share or race for a display, and none starts before its server is
# ready.
# Usage: with_xvfb.sh WIDTHxHEIGHT COMMAND [ARG...]
set -u
size=$1
shift
dir=$(mktemp -d) || exit 1
# A number already taken ends the server at once, and a server that does
# not answer a client within 30 s is given up: another number is drawn.
# The server never starts over when its last client leaves (-noreset): a
# program connecting just as a poll's xdotool left would be refused.
number=
for attempt in 1 2 3 4 5 6 7 8; do
  : >"$dir/display"
  Xvfb ":$((1000 + RANDOM % 30000))" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$dir/display" 2>"$dir/server.log" &
  server=$!
  for _ in $(seq 1 300); do
    [ -n "$(tr -d '[:space:]' <"$dir/display")" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  number=$(tr -d '[:space:]' <"$dir/display")
  if [ -n "$number" ]; then
    # The command starts once the server answers a client, not only once
    # it listens.
    for _ in $(seq 1 300); do
      DISPLAY=:$number xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    echo "the X server of :$number did not answer; another is started" >&2
    number=
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
done
if [ -z "$number" ]; then
  echo "FAIL: Xvfb did not start: $(cat "$dir/server.log")"
  rm -rf "$dir"
  exit 1
fi
DISPLAY=:$number "$@"
status=$?
if [ $status -ne 0 ]; then
  kill -0 "$server" 2>/dev/null || echo "the X server of :$number had ended"
  echo "the X server of :$number answers: $(DISPLAY=:$number xdotool getdisplaygeometry 2>&1)"
  echo "--- Xvfb said:"
  cat "$dir/server.log"
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
