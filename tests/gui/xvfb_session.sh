# Sourced by the scripts that drive the workbench under Xvfb: settings and
# run-time folders inside the test's own folder ($work), and the helpers.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }

# Waits (polling, up to 60 s) until the command succeeds.
poll() {
  for _ in $(seq 1 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}

# The first window whose title matches, and whether there is one.
window_named() { xdotool search --name "$1" | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }
