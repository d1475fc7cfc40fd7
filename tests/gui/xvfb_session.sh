# Sourced by the scripts that drive a program under Xvfb, as
#   . "$(dirname "$(readlink -f "$0")")/xvfb_session.sh" SIZE "$@"
# once the script has set $work (its WORK_DIR) and $exe (a program of the
# build folder) or $driver (a test driver it runs). Without a display the
# script runs again, whole, on a private Xvfb of SIZE (WIDTHxHEIGHT) in a
# fresh $work; on the display it goes on in $work (made absolute), with
# settings and run-time folders inside it, and the helpers below.
script=$(readlink -f "$0")
if [ -z "${DISPLAY:-}" ]; then
  rm -rf "$work" && mkdir -p "$work" || exit 1
  exec "$(dirname "${BASH_SOURCE[0]}")/with_xvfb.sh" "$1" bash "$script" "${@:2}"
fi
# The screen is looked at by screen_probe, built in BUILD_DIR/tests, where
# most test drivers are; the programs and the other drivers are in BUILD_DIR.
screen_probe=$(dirname "$(readlink -f "${driver:-$exe}")")/screen_probe
[ -x "$screen_probe" ] || screen_probe=$(dirname "$screen_probe")/tests/screen_probe
cd "$work" || exit 1
work=$(pwd)
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }
# Whatever the script started in the background ends with it, however it
# ends: a program left running would hold the test's output open.
trap 'kill $(jobs -p) 2>/dev/null' EXIT

# Starting a process costs more than most checks here, so the waits
# neither count with seq nor sleep with sleep: pause waits a tenth of a
# second on a pipe that nothing writes.
exec {pause_pipe}<> <(:)
pause() { read -r -t 0.1 -u "$pause_pipe" _ || :; }
# Deadlines stretch with the machine's load: a busy desktop is slow, not
# wrong. The factor is the run queue per core when the test starts (the
# load average of the last minute), 1 on a quiet machine, at most 4, so
# that a 60 s wait stays well within the test's time limit.
load_factor() {
  local load cores
  read -r load _ </proc/loadavg 2>/dev/null || load=0
  cores=$(nproc 2>/dev/null || echo 1)
  awk -v l="$load" -v c="$cores" 'BEGIN { f = int(l / c + 0.999); if (f < 1) f = 1; if (f > 4) f = 4; print f }'
}
wait_factor=${wait_factor:-$(load_factor)}
# Waits up to $1 seconds (times the load factor) until the rest of the
# line succeeds.
# The deadline is counted in time, not in tries: on a busy machine each
# try itself takes long.
within() {
  local end=$((SECONDS + $1 * wait_factor))
  shift
  while :; do
    "$@" >/dev/null 2>&1 && return 0
    ((SECONDS < end)) || return 1
    pause
  done
}
# Waits up to 60 s (times the load factor) until the command succeeds.
poll() { within 60 "$@"; }
# Whether the file $1 has a line matching the pattern $2.
holds() { grep -q -- "$2" "$1" 2>/dev/null; }
# Waits up to 60 s (times the load factor) until the rest of the line
# succeeds, saving the window that has the keyboard (press_save) before
# each try, 2 s (times the load factor) apart: a save that a busy server
# dropped is asked for again, and a file still being written is saved
# once more.
save_then() { press_save; within 2 "$@"; }
poll_saved() { poll save_then "$@"; }
# Presses the key $1 until the rest of the line succeeds, as a person
# presses again what did not take: up to five times, two seconds apart.
press_until() {
  local key=$1
  shift
  for _ in 1 2 3 4 5; do
    "$@" >/dev/null 2>&1 && return 0
    xdotool key "$key"
    within 2 "$@" && return 0
  done
  return 1
}

# xdotool, except that the keys of a "key" command are let go even when
# xdotool stopped early: a key that closes the focused window makes it fail
# on that window after pressing the key and before letting it go, and the
# server would then repeat the key into whatever window comes next.
xdotool() {
  command xdotool "$@"
  local status=$?
  if [ "${1:-}" = key ]; then
    shift
    local keys=()
    while [ $# -gt 0 ]; do
      case $1 in
        --window | --delay | --repeat | --repeat-delay) shift 2 ;;
        --*) shift ;;
        *) keys+=("$1"); shift ;;
      esac
    done
    [ ${#keys[@]} -gt 0 ] && command xdotool keyup "${keys[@]}" 2>/dev/null
  fi
  return $status
}

# The first window whose title matches, and whether there is one.
window_named() { xdotool search --limit 1 --name "$1" 2>/dev/null; }
has_window() { window_named "$1" >/dev/null; }
no_window() { ! has_window "$1"; }
# The workbench's frame.
frame_id() { window_named '^Korvane Pro \(32-bit\)$'; }

# Waits until no window's title matches $1 (a dialog closed).
await_no_window() { poll no_window "$1" || fail "the window titled $1 was still open after 60 s"; }

# Gives the window the keyboard and waits until it has it: keys sent
# before would go to the window that had it.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
focus() {
  xdotool windowfocus "$1" 2>/dev/null
  poll has_focus "$1" || fail "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) never took the keyboard"
}

# Gives the window $1 (by default the one that has the keyboard) the
# keyboard anew, by way of the root window. On a loaded server the toolkit
# can miss that its window got the X focus back after a dialog or a
# progress box closed: keys still reach the text, but shortcuts (Ctrl+S)
# and menu keys are lost until the window is focused again, as a person's
# click does. Focusing a window that has the focus changes nothing, hence
# the way round. With no window to give it to, the focus stays; should
# the window have closed meanwhile (a progress box), the frame takes it.
refocus() {
  local window=${1:-$(xdotool getwindowfocus 2>/dev/null)}
  [ -n "$window" ] || return 0
  : "${root_window:=$(xwininfo -root | awk '/Window id/ { print $4 }')}"
  xdotool windowfocus "$root_window" 2>/dev/null
  xdotool windowfocus "$window" 2>/dev/null || [ -z "${frame:-}" ] || xdotool windowfocus "$frame" 2>/dev/null
}
# Ctrl+S (save) in the window $1, by default the one that has the
# keyboard, given the keyboard anew first (refocus), so that a dialog or
# progress box that closed just before cannot make the toolkit lose it.
press_save() {
  refocus "${1:-}"
  xdotool key ctrl+s
}

# Waits until a window other than $1 has the keyboard: a question or a
# dialog that the last keys opened and that takes the keys now.
focus_elsewhere() { local now; now=$(xdotool getwindowfocus 2>/dev/null) && [ -n "$now" ] && [ "$now" != "$1" ]; }
await_focus_away() { poll focus_elsewhere "$1" || fail "no other window took the keyboard from $1 ($2)"; }

# Presses the keys that drop a menu down ($2...) in the program whose
# process is $1 and waits until the menu shows (one more window of the
# process is visible), so the next key goes to the menu.
# Escape closes the menu again: close_menu waits until it has gone.
visible_windows() {
  local -a ids
  read -r -d '' -a ids < <(xdotool search --onlyvisible --pid "$1" 2>/dev/null)
  echo ${#ids[@]}
}
more_windows() { [ "$(visible_windows "$1")" -gt "$2" ]; }
shows_windows() { [ "$(visible_windows "$1")" -eq "$2" ]; }
# A busy server may drop the keys, or the toolkit miss that its window
# has the keyboard again: once no menu has shown for 5 s (times the load
# factor) the window that has the keyboard is given it anew (refocus) and
# the keys are pressed again, up to three times in all.
open_menu() {
  local process=$1 attempt
  shift
  windows_before_menu=$(visible_windows "$process")
  for attempt in 1 2 3; do
    [ "$attempt" = 1 ] || refocus
    xdotool key "$@"
    within 5 more_windows "$process" "$windows_before_menu" && return 0
  done
  fail "$* dropped no menu down"
}
close_menu() {
  xdotool key Escape
  poll shows_windows "$1" "$windows_before_menu" || fail "Escape did not close the menu"
}

# Waits until the screen (or the window $1) shows the same picture twice
# in a row, 0.1 s apart, so what the last keys changed has been painted
# (up to some 10 s). A caret blinks every half second, so two equal
# pictures come within a few tries. shot NAME [WINDOW] keeps the settled
# picture as NAME.png.
screen_settled() { "$screen_probe" settled "${1:-root}"; }
shot() {
  local status=0
  "$screen_probe" shot "$1.png" "${2:-root}" || status=$?
  [ "$status" -ne 1 ] || echo "the screen was still changing when $1.png was taken"
}
# Gives the window the keyboard and waits until the screen has settled: a
# program just started has shown what it opens with and takes keys.
ready() {
  focus "$1"
  screen_settled || fail "the screen was still changing after 10 s"
}
# A line typed at the end of the window that has the keyboard, run with
# Enter. It waits for nothing: the caller waits on what the line does (a
# running program keeps the screen changing).
run_line() {
  xdotool key ctrl+End
  xdotool type --delay 20 "$1"
  xdotool key Return
}

# Runs the whole text of the program window that has the keyboard in the
# frame $frame, as a person does (Ctrl+A, Enter), and waits up to 60 s
# (times the load factor) until the rest of the line succeeds: the run's
# first effect. The window's file is $1. A busy server may drop the keys:
# when the effect has not come within 10 s, the frame is saved (press_save)
# and, while its file still holds the program alone (the run has written
# nothing), the keys are pressed again, up to three times in all; a run
# that began is never started twice.
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
file_is_not() { ! file_is "$@"; }
run_window() {
  local file=$1 program attempt
  shift
  program=$(cat "$file")
  for attempt in 1 2 3; do
    xdotool key ctrl+a Return
    within 10 "$@" && return 0
    press_save "$frame"
    within 2 file_is_not "$file" "$program" && break
  done
  poll "$@"
}

# Data/Graphics > Moving Window Statistics in the workbench ($pid, $frame)
# as a person fills it: the pointer picks the ninth row of the menu, the
# width $1 is typed, eight Shift+Tabs go back to the first target, the
# means, where $2 is typed, and Enter accepts the wizard, which leaves the
# frame with the keyboard. With $3 the filled wizard is kept as the
# screenshot $3.png first.
moving_window_wizard() {
  local wizard
  open_menu "$pid" alt+d
  xdotool mousemove --window "$frame" 225 207 click 1
  poll has_window '^Moving Window Statistics$' || fail "the menu item opened no wizard"
  wizard=$(window_named '^Moving Window Statistics$')
  focus "$wizard"
  xdotool type --delay 30 "$1"
  for _ in 1 2 3 4 5 6 7 8; do xdotool key shift+Tab; done
  xdotool type --delay 30 "$2"
  [ -z "${3:-}" ] || shot "$3"
  xdotool key Return
  await_no_window '^Moving Window Statistics$'
  focus "$frame"
}

# Clicks the close button of the frame $1 (the workbench's by default):
# the window manager's decoration above the frame's client area holds it,
# at its right end.
click_frame_close() {
  local info left top decoration width
  info=$(xwininfo -id "${1:-$(frame_id)}")
  left=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  decoration=$(sed -n 's/.*Relative upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  xdotool mousemove $((left + width - 10)) $((top - decoration / 2)) click 1
}

# Starts the workbench ($exe) on the program file $1, whose window is the
# input and output window, and gives its frame the keyboard once it has
# settled: sets pid and frame. What the program says on standard output
# and error goes to $1.log.
open_program() {
  "$exe" "$1" >"$1.log" 2>&1 &
  pid=$!
  poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat "$1.log")"
  frame=$(frame_id)
  ready "$frame"
}

# Starts the workbench on an empty program file, prog.zpf (open_program),
# and runs ALLOCATE 6 and SET X = T*T in its window: X holds the squares
# of 1 to 6.
open_squares_program() {
  : >prog.zpf
  open_program prog.zpf
  for line in 'ALLOCATE 6' 'SET X = T*T'; do
    run_line "$line"
    screen_settled
  done
}

# Starts the workbench ($exe) with a new window per instruction and the
# work folder as its folder, and gives its frame the keyboard once it has
# settled: sets pid and frame.
open_workbench() {
  mkdir -p "$XDG_CONFIG_HOME/Quenmark"
  printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=1\nNEWOUTPUT=0\nSERIES=0\nPATH=%s\n' "$work" \
    >"$XDG_CONFIG_HOME/Quenmark/ZOLT.ini"
  "$exe" >run.log 2>&1 &
  pid=$!
  poll has_window '^Korvane Pro \(32-bit\)$' || fail "no frame: $(cat run.log)"
  frame=$(window_named '^Korvane Pro \(32-bit\)$')
  xdotool windowactivate "$frame" 2>/dev/null
  ready "$frame"
}

# Starts openbox, the window manager of a person's desktop, and waits
# until it manages the screen.
managed() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps.sh installs it)"
  openbox --sm-disable >openbox.log 2>&1 &
  wm=$!
  poll managed || fail "openbox did not start: $(cat openbox.log)"
}

# The title bar of the active document window inside a frame, once the
# screen has settled, found as the topmost wide band of the active title
# colour below the frame's own title: "LEFT TOP RIGHT BOTTOM" in screen
# pixels, nothing when no document is active. Document windows live inside
# the frame, where xdotool cannot see them; clicks into them are placed
# from this band.
active_document() { "$screen_probe" title_band; }
# Clicks the close button of the active document window: 14 pixels in
# from the right end of its title bar.
click_document_close() {
  local left top right bottom
  read -r left top right bottom <<<"$(active_document)"
  [ -n "${bottom:-}" ] || fail "no active document window to close"
  xdotool mousemove $((right - 14)) $(((top + bottom) / 2)) click 1
}
