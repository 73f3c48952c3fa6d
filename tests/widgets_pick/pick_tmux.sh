#!/usr/bin/env bash
# Pick lists in a real terminal: keys and SGR mouse reports typed into the pane reach the
# plain menu and the scrolling list, and the chosen item comes out when the program ends.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/pick_demo"
T=$(mktemp -d)
S=()
# One server per run, each on a socket of its own in T, which goes with T at the end.
cleanup() {
  for l in menu scroll; do tmux -S "$T/$l" kill-server 2>/dev/null || true; done
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

pane() { "${S[@]}" capture-pane -p; }
waitfor() {
  for _ in $(seq 50); do pane | grep -q -- "$1" && return; sleep 0.1; done
  fail "no '$1' in: $(pane)"
}
start() {
  S=(tmux -S "$T/$1" -f /dev/null)
  "${S[@]}" new-session -d -x 80 -y 25 \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P $1; echo rc=\$?; sleep 60"
  waitfor "Word processor"
}
# The screen row (1-based) whose list text carries the bar: black on light grey.
bar_row() {
  "${S[@]}" capture-pane -p -e | grep -n $'\e\\[38;2;0;0;0m\e\\[48;2;170;170;170m' | cut -d: -f1 | head -1
}
waitbar() {
  for _ in $(seq 50); do [[ "$(bar_row)" == "$1" ]] && return; sleep 0.1; done
  fail "the bar is on row $(bar_row), not $1: $(pane)"
}
# An SGR mouse report: button (0 left, 2 right), 1-based column and row, M press / m release.
mouse() { "${S[@]}" send-keys -l $'\e'"[<$1;$2;$3$4"; }
click() {
  mouse "$1" "$2" "$3" M
  sleep 0.2
  mouse "$1" "$2" "$3" m
  sleep 0.2
}

# The plain menu from screen (12, 7): Down steps over the separator on row 8.
start menu
waitbar 7
"${S[@]}" send-keys Down
waitbar 9
click 0 14 10  # Games: the first click moves the bar
waitbar 10
click 0 14 10  # the second chooses it
waitfor "picked=4"
waitfor "rc=0"

# The scrolling list, three rows from screen (12, 7): End shows the last item on the last row,
# with the end mark in the indicator column; the right button cancels.
start scroll
waitbar 7
"${S[@]}" send-keys End
waitbar 9
[[ "$(pane | sed -n 9p)" == *"   ■ Quit"* ]] || fail "scrolled to the end: $(pane | sed -n 7,9p)"
[[ "$(pane | sed -n 7p)" == *"   ▲ Utilities"* ]] || fail "top row: $(pane | sed -n 7,9p)"
click 2 30 15
waitfor "picked=-1"
echo ok
