#!/usr/bin/env bash
# Pick lists in a real terminal: keys and SGR mouse reports typed into the pane reach the
# plain menu and the scrolling list, and the chosen item comes out when the program ends.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/pick_demo"
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

start() {
  session "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P $1; echo rc=\$?; sleep 60"
  waitfor "Word processor"
}
# The screen row (1-based) whose list text carries the bar: black on light grey.
bar_row() {
  screen -e | grep -n $'\e\\[38;2;0;0;0m\e\\[48;2;170;170;170m' | cut -d: -f1 | head -1
}
waitbar() {
  for _ in $(seq 50); do [[ "$(bar_row)" == "$1" ]] && return; sleep 0.1; done
  fail "the bar is on row $(bar_row), not $1: $(screen)"
}
# The plain menu from screen (12, 7): Down steps over the separator on row 8.
start menu
waitbar 7
keys Down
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
keys End
waitbar 9
[[ "$(row 9)" == *"   ■ Quit"* ]] || fail "scrolled to the end: $(screen | sed -n 7,9p)"
[[ "$(row 7)" == *"   ▲ Utilities"* ]] || fail "top row: $(screen | sed -n 7,9p)"
click 2 30 15
waitfor "picked=-1"
echo ok
