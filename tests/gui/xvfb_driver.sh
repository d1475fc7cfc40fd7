# Sourced after xvfb_session.sh by the scripts that drive a test-only
# driver program ($driver) whose frame is titled $title: the driver says
# what it did, a line at a time, in driver.log.
fail() { echo "FAIL: $*"; echo "--- driver said:"; cat driver.log; kill "$pid" 2>/dev/null; exit 1; }
said() { grep -qx "$1" driver.log; }
has_frame() { [ -n "$(xdotool search --name "^$title" | head -1)" ]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Starts the driver, waits for its frame and its first paint (of what $1
# names, for the failure), and gives its frame the focus.
start_driver() {
  "$driver" >driver.log 2>driver.err &
  pid=$!
  poll has_frame || fail "no frame appeared: $(cat driver.err)"
  poll said painted || fail "the $1 was never painted"
  window=$(xdotool search --name "^$title" | head -1)
  xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
}

# File/Exit by the keyboard ends the driver, which must exit with 0.
quit_driver() {
  xdotool key alt+f
  sleep 0.5
  xdotool key x
  poll ended || fail "Alt+F X did not end the driver"
  wait "$pid"
  status=$?
  [ $status -eq 0 ] || fail "exit status $status"
  echo "1 passed, 0 failed"
}
