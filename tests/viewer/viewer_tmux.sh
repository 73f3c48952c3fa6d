#!/usr/bin/env bash
# The file viewer in a real terminal: scrolling, F5 and a file name typed into the print
# dialog, the success alert and the printed bytes; printing to LPT1 through a stand-in lp;
# a 2,000-line file shows its first 800 lines; a binary file is viewed without harm. Every
# run must end with exit code 0 and leave the terminal usable.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/view_file"
T=$(mktemp -d)
S=()
n=0
# A server for each run of the viewer, on a socket of its own in T (a server being killed can
# still hold its socket), which goes with T at the end.
cleanup() {
  for s in "$T"/tmux-*; do tmux -S "$s" kill-server 2>/dev/null || true; done
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; "${S[@]}" capture-pane -p >&2 || true; exit 1; }

# Starts the viewer on a file in a fresh 80x25 pane, with the stand-in spooler on PATH.
start() {
  n=$((n + 1))
  ((n > 1)) && { "${S[@]}" kill-server 2>/dev/null || true; }
  S=(tmux -S "$T/tmux-$n" -f /dev/null)
  "${S[@]}" new-session -d -x 80 -y 25 -c "$T" \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit PATH='$T/bin:$PATH' $P $1; echo rc=\$?; sleep 60"
  wait_for "<ESC> exits"
}
wait_for() {
  for _ in $(seq 100); do "${S[@]}" capture-pane -p | grep -qF -- "$1" && return; sleep 0.05; done
  fail "no '$1' on the screen"
}
wait_gone() {
  for _ in $(seq 100); do "${S[@]}" capture-pane -p | grep -qF -- "$1" || return 0; sleep 0.05; done
  fail "'$1' stays on the screen"
}
row() { "${S[@]}" capture-pane -p | sed -n "$1p"; }
keys() { "${S[@]}" send-keys "$@"; }
ends() {
  keys Escape
  wait_for "rc=0"
}

# 120 lines with DOS line ends, and what printing them gives: a form feed and a line end
# after lines 55 and 110, one last form feed.
for i in $(seq 120); do printf 'Line %d\r\n' "$i"; done >"$T/notes.txt"
for i in $(seq 120); do
  printf 'Line %d\r\n' "$i"
  if ((i % 55 == 0)); then printf '\f\r\n'; fi
done >"$T/expected"
printf '\f' >>"$T/expected"

start notes.txt
[[ "$(row 4)" == *"Line 1 "* ]] || fail "first line: $(row 4)"
keys NPage
wait_for "Line 36"
[[ "$(row 4)" == *"Line 19 "* ]] || fail "after PgDn: $(row 4)"
keys Down
wait_for "Line 37"
keys F5
wait_for "Enter File or Printer to print to below"
wait_for "LPT1"
[[ "$(row 13)" == *"║ LPT1 "* ]] || fail "the entry starts as LPT1: $(row 13)"
keys C-y
keys -l "OUT.TXT"
keys Enter
wait_for "Printed Successfully"
keys Enter
wait_gone "Printed Successfully"
[[ "$(row 4)" == *"Line 20 "* ]] || fail "the view resumes where it was: $(row 4)"
ends
cmp "$T/OUT.TXT" "$T/expected" || fail "printed bytes differ"

# LPT1 through the spooler: one job with the same bytes.
mkdir -p "$T/bin"
printf '#!/bin/sh\nfor a; do last="$a"; done\ncat "$last" >> "%s/job"\n' "$T" >"$T/bin/lp"
chmod +x "$T/bin/lp"
start notes.txt
keys F5
wait_for "LPT1"
keys Enter
wait_for "Printed Successfully"
keys Enter
wait_gone "Printed Successfully"
ends
cmp "$T/job" "$T/expected" || fail "the spooled job differs"

# 2,000 lines with Linux line ends: the first 800 are shown.
seq -f "Row %g" 1 2000 >"$T/long.txt"
start long.txt
keys End
wait_for "Row 800"
[[ "$(row 21)" == *"Row 800 "* ]] || fail "last line shown: $(row 21)"
if "${S[@]}" capture-pane -p | grep -q "Row 801"; then fail "line 801 shown"; fi
ends

# A binary file: every byte value, control characters and long runs without line ends.
python3 -c '
import random, sys
random.seed(7)
data = bytes(range(256)) * 4 + bytes(random.randrange(256) for _ in range(50000))
sys.stdout.buffer.write(data.replace(b"\x1a", b"\x00"))' >"$T/binary.bin"
start binary.bin
keys End NPage C-Right Right Left Home
sleep 0.3
wait_for "<ESC> exits"
ends
"${S[@]}" send-keys "echo usable" Enter
wait_for "usable"
echo ok
