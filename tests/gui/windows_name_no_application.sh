#!/usr/bin/env bash
# The base window and the document files reach their application only
# through the window host they are made with: none of them may name the
# concrete windowed application or ask for it (the application's own
# files, gui/windowed_*, are the ones that may).
# Usage: windows_name_no_application.sh SOURCE_ROOT
set -u
root=$1
files=$(ls "$root"/gui/window.* "$root"/gui/window_* "$root"/gui/document* 2>/dev/null)
[ -n "$files" ] || { echo "FAIL: no gui/window* or gui/document* files under $root"; exit 1; }
found=$(grep -nE 'EWindowedApplication|Windowed\(\)' $files)
if [ -n "$found" ]; then
  echo "FAIL: window and document files name the application:"
  echo "$found"
  exit 1
fi
echo "ok: $(echo "$files" | wc -l) files name no application"
