# The steps of an import as a person takes them in either program, for the
# desktop tests that source this after xvfb_session.sh. The data manager's
# steps use $pid and its frame $window; the workbench's use $pid and
# $frame. Each leaves the import dialog with the keyboard, in $dialog.
import_title='^Spreadsheet Import/Conversion$'

# zoltdatav9: a new window, then Import, From Labelled ASCII... with the
# file's name ($1) typed.
import_into_new_window() {
  local file_title='^File for Labeled ASCII$'
  focus "$window"
  xdotool key ctrl+n
  screen_settled
  for _ in 1 2 3; do
    focus "$window"
    open_menu "$pid" alt+i
    xdotool key a
    within 5 has_window "$file_title" && break
    xdotool key Escape Escape
  done
  has_window "$file_title" || { import -window root no_file_dialog.png; kill "$pid"; fail "no File for Labeled ASCII dialog"; }
  focus "$(window_named "$file_title")"
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/$1"
  xdotool key Return
  poll has_window "$import_title" || { import -window root no_import.png; kill "$pid"; fail "no import dialog ($1)"; }
  dialog=$(window_named "$import_title")
  focus "$dialog"
}

# zoltdatav9: File, Save As... with the name ($1) typed, until the file is
# written and the dialog gone.
save_as() {
  focus "$window"
  open_menu "$pid" alt+f
  xdotool key a
  poll has_window '^Save As$' || { import -window root no_save.png; kill "$pid"; fail "no Save As dialog"; }
  focus "$(window_named '^Save As$')"
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/$1"
  xdotool key Return
  poll test -s "$1" || { kill "$pid"; fail "$1 was not written"; }
  poll no_window '^Save As$' || { kill "$pid"; fail "the Save As dialog stayed"; }
}

# The workbench: Data/Graphics, Data (Other Formats), the file $1 typed in
# Select Data File.
choose_data_file() {
  for _ in 1 2 3; do
    focus "$frame"
    open_menu "$pid" alt+d
    xdotool key d
    within 5 has_window '^Select Data File$' && break
    xdotool key Escape Escape
  done
  has_window '^Select Data File$' || { import -window root no_dialog.png; kill "$pid"; fail "no Select Data File dialog"; }
  focus "$(window_named '^Select Data File$')"
  xdotool type --delay 20 "$work/$1"
  xdotool key Return
  poll has_window "$import_title" || { import -window root no_import.png; kill "$pid"; fail "no import dialog ($1)"; }
  dialog=$(window_named "$import_title")
  focus "$dialog"
}
