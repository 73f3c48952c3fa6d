#!/usr/bin/env bash
# The help viewer in a real terminal: an SGR click on "<F1>" in the status line opens it over
# the demo's "Main Menu" window with page 1 of that topic from ZOLIV.HLP in the current
# directory, a click on "<ESC>" in the viewer's message line closes it; the F1 key opens it
# again, PgDn and PgUp turn the pages, ESC closes it.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/alert_help_demo"
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

printf '%s\r\n' 'comment' '/P:"MAIN MENU",1' 'Page one of the main menu' \
  '/M:<ESC> Close|<PgDn> Next ' '<EOP>' '/P:"Main Menu",2' 'Page two' '<EOP>' >"$T/ZOLIV.HLP"
session "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P; echo rc=\$?; sleep 60"
waitfor "a: alert"

# The status line's "<F1>" (columns 70-73 of row 25) is a key mark.
click 0 71 25
waitfor "Help!"
[[ "$(row 5)" == *"Page one of the main menu"* ]] || fail "page 1: $(row 5)"
[[ "$(row 21)" == *"<ESC> Close"*"<PgDn> Next"* ]] || fail "message line: $(row 21)"
click 0 6 21
gone "Help!"

# The F1 key; the demo's key reader is still waiting after the hotkey it fired.
keys F1
waitfor "Page one of the main menu"
keys PageDown
waitfor "Page two"
keys PageDown  # no page 3: page 2 stays
sleep 0.3
[[ "$(row 5)" == *"Page two"* ]] || fail "past the end: $(row 5)"
keys PageUp
waitfor "Page one"
keys Escape
gone "Help!"

keys q
waitfor "rc=0"
echo ok
