# Sourced, with its own arguments (DRIVER WORK_DIR), by the scripts that
# drive a test-only driver program whose frame is titled $title: without a
# display the script runs again on a private Xvfb; the work happens in a fresh
# WORK_DIR, where the driver says what it did, a line at a time, in
# driver.log.
driver=$(readlink -f "$1") work=$2
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh" 1280x1024 "$@"

fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name "^$title" | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Starts the driver, waits for its frame and its first paint (of what $1
# names, for the failure), and gives its frame the focus.
start_driver() {
  # A start that showed no frame within a minute was seen once on a loaded
  # machine, with nothing on standard error: it is said, and tried again
  # once before the test fails.
  for attempt in 1 2; do
    "$driver" >driver.log 2>driver.err &
    pid=$!
    poll has_frame && break
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ "$attempt" -eq 2 ] && fail "no frame appeared: $(cat driver.err)"
    echo "no frame within a minute (the driver said: $(cat driver.err)); starting it again"
  done
  poll said painted || fail "the $1 was never painted"
  window=$(xdotool search --name "^$title" | head -1)
  focus "$window"
}

# File/Exit by the keyboard ends the driver, which must exit with 0.
quit_driver() {
  open_menu "$pid" alt+f
  xdotool key x
  poll ended || fail "Alt+F X did not end the driver"
  wait "$pid"
  status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  echo "1 passed, 0 failed"
}
