#!/usr/bin/env bash
# The file viewer's bars under a real terminal's mouse: one click on an arrow of either bar is
# one step, a held arrow repeats at 25 steps a second after its first wait, and the wheel
# scrolls a line a notch without ending the view.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/view_file"
source "$ZOL_SOURCE_DIR/tests/tmux.bash"
export LC_ALL=C.UTF-8  # the screen's characters, not its bytes, in ${line:i:1}

# 120 lines, each wider than the view: "Line n" and n x's.
for i in $(seq 120); do printf 'Line %d %s\r\n' "$i" "$(head -c "$i" /dev/zero | tr '\0' x)"; done \
  >"$T/notes.txt"
session "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P notes.txt; echo rc=\$?; sleep 60"
waitfor "<ESC> exits"
# The text starts at screen (3, 4); the vertical bar's arrows are at (78, 4) and (78, 21), the
# horizontal bar's at (3, 22) and (77, 22).
top() {
  local l
  l=$(row 4)
  echo "${l:2}"
}
# The character on screen (column, row), 1-based.
cell() {
  local l
  l=$(row "$2")
  echo "${l:$(($1 - 1)):1}"
}
expect_top() {
  for _ in $(seq 50); do [[ "$(top)" == "$1"* ]] && return; sleep 0.05; done
  fail "the first line shown is '$(top)', not '$1...' ($2)"
}
[[ "$(cell 78 4)$(cell 78 21)$(cell 3 22)$(cell 77 22)" == "↑↓←→" ]] || fail "the arrows moved"

click 0 78 21
expect_top "Line 2 " "one click on the down arrow"
sleep 0.3
[[ "$(top)" == "Line 2 "* ]] || fail "one click moved on to '$(top)'"
click 0 78 21
expect_top "Line 3 " "a second click"
click 0 78 4
expect_top "Line 2 " "the up arrow"
click 0 77 22
expect_top "ine 2 x" "the right arrow"
sleep 0.3
[[ "$(top)" == "ine 2 x"* ]] || fail "one click on the right arrow moved on to '$(top)'"
click 0 3 22
expect_top "Line 2 " "the left arrow"

# Held for about two seconds: a step at the press, the next after 300 ms, then 25 a second.
start=$(date +%s%N)
mouse 0 78 21 M
sleep 2
mouse 0 78 21 m
held=$((($(date +%s%N) - start) / 1000000))
sleep 0.3
n=$(top | sed -n 's/^Line \([0-9]*\) .*/\1/p')
steps=$((n - 2))
expected=$((1 + (held - 300) / 40))
echo "held ${held} ms: ${steps} steps (${expected} at 25 a second)"
((steps * 10 >= expected * 6 && steps * 10 <= expected * 14)) ||
  fail "held ${held} ms: ${steps} steps, not about ${expected}"
sleep 0.3
[[ "$(top)" == "Line $n "* ]] || fail "the view went on after the release: $(top)"

# The wheel: a line a notch, and the view stays open.
mouse 65 30 10 M
expect_top "Line $((n + 1)) " "a notch down"
mouse 64 30 10 M
mouse 64 30 10 M
expect_top "Line $((n - 1)) " "two notches up"
waitfor "<ESC> exits"
keys Escape
waitfor "rc=0"
echo ok
