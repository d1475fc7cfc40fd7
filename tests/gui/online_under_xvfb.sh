#!/usr/bin/env bash
# The Help menu's online commands as a person meets them under Xvfb,
# against recorded replies of a server on 127.0.0.1 (nothing else is
# contacted): Help > Update Procedures asks for the index and shows
# "Procedure Updates" with its rows, Update with the second row selected
# fetches it into the procedure folder; Help > News fetches the feed and
# opens its window. Screenshots are left in WORK_DIR (updates.png,
# news.png).
# Usage: online_under_xvfb.sh BUILD_DIR WORK_DIR
set -u
script=$(readlink -f "$0")
build=$(readlink -f "$1") work=$2
exe=$build/zoltv9_pro
source_root=$(dirname "$(dirname "$(dirname "$script")")")
. "$(dirname "$script")/xvfb_session.sh" 1280x1024 "$@"

# The recorded replies and the server.
mkdir -p site/cgi-bin site/files site/news procs
printf 'procedure alpha\nend alpha\n' >site/files/alpha.src
printf 'procedure beta\nend beta\n' >site/files/beta.src
/usr/bin/python3 "$source_root/tests/support/loopback_server.py" site requests.log --lifetime 250 >port.txt &
server=$!
poll test -s port.txt || fail "the server did not start"
port=$(head -1 port.txt)
entry() { printf '<File><Procedure>TRUE</Procedure><Short>%s</Short><Long>127.0.0.1:%s/files/%s</Long><Description>%s</Description><Categories>c</Categories></File>' "$1" "$port" "$1" "$2"; }
printf '<?xml version="1.0"?>\n<Root>%s%s</Root>\n' "$(entry alpha.src 'The first procedure')" \
  "$(entry beta.src 'The second procedure')" >site/cgi-bin/procupdater.cgi
printf '<?xml version="1.0"?>\n<news><item><date>1 May 2026</date><lead>Version 9.2 is out</lead><url>https://example.org/one</url><details>New estimators and faster graphs.</details></item><item><date>2 June 2026</date><lead>Summer course</lead><url>https://example.org/two</url><details>Ten days of time series.</details></item></news>\n' >site/news/zoltnews.xml

mkdir -p "$XDG_CONFIG_HOME/Quenmark"
printf '[Software\\Quenmark\\ZOLT]\nNEWWIND=0\nURLUPDATE=http://127.0.0.1:%s\nURLNEWS=http://127.0.0.1:%s/\nn_SEARCH=1\n0_SEARCH=%s/procs\n' \
  "$port" "$port" "$work" >"$XDG_CONFIG_HOME/Quenmark/ZOLT.ini"

has_frame() { [ -n "$(frame_id)" ]; }
dialog_id() { xdotool search --name '^Procedure Updates$' | head -1; }
has_dialog() { [ -n "$(dialog_id)" ]; }
no_dialog() { [ -z "$(dialog_id)" ]; }
requested() { grep -qF "$1" requests.log 2>/dev/null; }
fetched() { cmp -s site/files/beta.src procs/beta.src; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

"$exe" >workbench.log 2>&1 &
pid=$!
poll has_frame || fail "no frame appeared: $(cat workbench.log)"
window=$(frame_id)
ready "$window"

# Help > Update Procedures: the second item of the Help menu.
for _ in $(seq 1 5); do
  focus "$window"
  open_menu "$pid" alt+h
  xdotool key Down Return
  poll has_dialog && break
done
has_dialog || { kill "$pid"; fail "no Procedure Updates dialog: $(cat workbench.log)"; }
requested "/cgi-bin/procupdater.cgi?Version=920" || { kill "$pid"; fail "the index was not asked for: $(cat requests.log)"; }
dialog=$(dialog_id)
focus "$dialog"
# The second row, clicked in the list under its title line, then Update.
xdotool mousemove --window "$dialog" 40 62 click 1
shot updates
xdotool key Return
poll fetched || { kill "$pid"; fail "Update did not fetch beta.src: $(ls procs) $(cat requests.log)"; }
[ -e procs/alpha.src ] && { kill "$pid"; fail "an unselected row was fetched"; }
xdotool key Escape
poll no_dialog || { kill "$pid"; fail "the dialog did not close"; }

# Help > News: the item above About, the last one (Up from the menu's top wraps to it).
focus "$window"
open_menu "$pid" alt+h
xdotool key Up Up Return
poll requested "/news/zoltnews.xml" || { kill "$pid"; fail "the feed was not asked for: $(cat requests.log)"; }
shot news

focus "$window"
open_menu "$pid" alt+f
xdotool key x
poll ended || { kill "$pid"; fail "the workbench did not end"; }
wait "$pid"
echo "1 passed, 0 failed"
