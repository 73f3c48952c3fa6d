#!/usr/bin/env bash
# The help viewer in a real terminal: an SGR click on "<F1>" in the status line opens it over
# the demo's "Main Menu" window with page 1 of that topic from ZOLIV.HLP in the current
# directory, a click on "<ESC>" in the viewer's message line closes it; the F1 key opens it
# again, PgDn and PgUp turn the pages, ESC closes it.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/alert_help_demo"
T=$(mktemp -d)
S=(tmux -S "$T/tmux" -f /dev/null)  # the socket goes with the directory
cleanup() { "${S[@]}" kill-server 2>/dev/null || true; rm -rf "$T"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
screen() { "${S[@]}" capture-pane -p; }
waitfor() {
  for _ in $(seq 50); do screen | grep -q -- "$1" && return; sleep 0.1; done
  fail "no '$1' in: $(screen)"
}
gone() {
  for _ in $(seq 50); do screen | grep -q -- "$1" || return 0; sleep 0.1; done
  fail "'$1' still on: $(screen)"
}
click() {
  "${S[@]}" send-keys -l $'\e[<0;'"$1;$2M"
  "${S[@]}" send-keys -l $'\e[<0;'"$1;$2m"
}

printf '%s\r\n' 'comment' '/P:"MAIN MENU",1' 'Page one of the main menu' \
  '/M:<ESC> Close|<PgDn> Next ' '<EOP>' '/P:"Main Menu",2' 'Page two' '<EOP>' >"$T/ZOLIV.HLP"
"${S[@]}" new-session -d -x 80 -y 25 -c "$T" \
  "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P; echo rc=\$?; sleep 60"
waitfor "a: alert"

# The status line's "<F1>" (columns 70-73 of row 25) is a key mark.
click 71 25
waitfor "Help!"
[[ "$(screen | sed -n 5p)" == *"Page one of the main menu"* ]] || fail "page 1: $(screen | sed -n 5p)"
[[ "$(screen | sed -n 21p)" == *"<ESC> Close"*"<PgDn> Next"* ]] || fail "message line: $(screen | sed -n 21p)"
click 6 21
gone "Help!"

# The F1 key; the demo's key reader is still waiting after the hotkey it fired.
"${S[@]}" send-keys F1
waitfor "Page one of the main menu"
"${S[@]}" send-keys PageDown
waitfor "Page two"
"${S[@]}" send-keys PageDown  # no page 3: page 2 stays
sleep 0.3
[[ "$(screen | sed -n 5p)" == *"Page two"* ]] || fail "past the end: $(screen | sed -n 5p)"
"${S[@]}" send-keys PageUp
waitfor "Page one"
"${S[@]}" send-keys Escape
gone "Help!"

"${S[@]}" send-keys q
waitfor "rc=0"
echo ok
