#!/usr/bin/env bash
# Pick lists in a real terminal: keys and SGR mouse reports typed into the pane reach the
# plain menu and the scrolling list, and the chosen item comes out when the program ends. A
# press held on a new item only moves the bar; one click on an arrow of the scrolling list is
# one step; the wheel moves the bar and chooses nothing.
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
mouse 0 14 10 M  # Games, held over many polls: the bar moves there, nothing is chosen
waitbar 10
sleep 0.5
mouse 0 14 10 m
sleep 0.3
[[ "$(screen)" != *picked=* ]] || fail "a held press chose"
mouse 65 20 10 M  # the wheel: Down, and Up again
waitbar 11
mouse 64 20 10 M
waitbar 10
sleep 0.3
[[ "$(screen)" != *picked=* ]] || fail "the wheel chose"
click 0 14 10  # a click on the current item chooses it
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
# One click on an arrow of the indicator column at column 15 is one step (separators too).
click 0 15 9  # the end mark: nothing
keys Home
waitbar 7
for want in 8 9; do
  click 0 15 9
  waitbar $want
  sleep 0.3
  [[ "$(bar_row)" == "$want" ]] || fail "one click moved the bar on to row $(bar_row)"
done
click 0 15 9  # the bar leaves the view: one row down
waitfor "▲ ----------"
[[ "$(row 9)" == *"   ▼ Games"* ]] || fail "one row down: $(screen | sed -n 7,9p)"
click 0 15 7  # the up arrow
waitbar 8
sleep 0.3
[[ "$(bar_row)" == 8 && "$(row 7)" == *"▲ ----------"* ]] || fail "one step up: $(screen | sed -n 7,9p)"
click 2 30 15
waitfor "picked=-1"
echo ok
