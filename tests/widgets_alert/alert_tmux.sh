#!/usr/bin/env bash
# An alert in a real terminal: "a" opens the file-exists alert of the demo program; the arrow
# keys move the current button, Enter chooses it, a hot key chooses at once, and an SGR mouse
# click on a button chooses that one. The demo writes the button number into its window.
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

"${S[@]}" new-session -d -x 80 -y 25 \
  "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P; echo rc=\$?; sleep 60"
waitfor "a: alert"

# The box (20, 7)-(60, 17) with its buttons on row 15.
"${S[@]}" send-keys a
waitfor "The file already exists"
[[ "$(screen | sed -n 15p)" == *"║Overwrite ║ ║Append  ║ ║Cancel  ║"* ]] || fail "buttons: $(screen | sed -n 15p)"
"${S[@]}" send-keys Right Right Right Left Enter
gone "The file already exists"
waitfor "Result: 3"

"${S[@]}" send-keys a
waitfor "The file already exists"
"${S[@]}" send-keys a
waitfor "Result: 2"

# A left click on the Overwrite button (columns 23-34, rows 14-16), pressed and released.
"${S[@]}" send-keys a
waitfor "The file already exists"
"${S[@]}" send-keys -l $'\e[<0;28;16M'
"${S[@]}" send-keys -l $'\e[<0;28;16m'
waitfor "Result: 1"

"${S[@]}" send-keys a
waitfor "The file already exists"
"${S[@]}" send-keys Escape
waitfor "Result: -1"

"${S[@]}" send-keys q
waitfor "rc=0"
echo ok
