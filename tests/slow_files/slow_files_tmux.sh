#!/usr/bin/env bash
# Files that keep the menus waiting, against the real launcher and menu program in tmux: an
# ordinary file that takes 3 s a read (a network file system, by a preloaded library), a pipe
# whose writer sends nothing and a sparse file of 2 GB read to its end. As a viewed file, as
# the help file and as zoliv.vrf, each shows on the status line within a second that it waits
# for the file, and ESC gives the wait up within a second; a slow file that comes in the end
# is shown whole.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

M=$T/menus
mkdir "$M"
ln -s "$B/test-programs/zolmenu" "$M/zolmenu"  # the one that takes the preloaded library
{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  printf '"%s"\n' "View slow" "View pipe" "View big" "View UTF-8"
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  printf '"%s"\n' "VIEW slow.txt" "VIEW held.pipe" "VIEW big" "VIEW utf8.txt"
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$M/zoliv.vrf"
printf '/P:"Main Menu",1\r\nThe help page\r\n<EOP>\r\n' > "$M/ZOLIV.HLP"
printf 'first line\r\nsecond line\r\n' > "$M/slow.txt"
printf 'Caf\xc3\xa9 cr\xc3\xa8me\r\n' > "$M/utf8.txt"
truncate -s 2G "$M/big"
mkfifo "$M/held.pipe"
sh -c "exec 3<>'$M/held.pipe'; exec sleep 600" &
holder=$!
trap 'kill $holder 2>/dev/null || true; cleanup' EXIT

# start <file> <ms>: the menus, every read of the file taking that long.
start() {
  rm -f "$T/err" "$T/rc"
  sized_session 80 25 "$M" \
    "env LANG=C.UTF-8 TERM=xterm-256color LD_PRELOAD=$B/test-programs/libread_fault.so ASAN_OPTIONS=verify_asan_link_order=0 ZOLTEST_FAULT_NAME=$1 ZOLTEST_SLOW_MS=$2 $B/zoliv 2>$T/err; echo \$? > $T/rc; sleep 600"
}
# Within a second: the text on the status line, or a text on the screen or gone from it.
status_soon() {
  for _ in $(seq 20); do row 25 | grep -q -- "$1" && return; sleep 0.05; done
  fail "no '$1' on the status line within a second (line ${BASH_LINENO[0]})"
}
soon() {
  for _ in $(seq 20); do screen | grep -q -- "$1" && return; sleep 0.05; done
  fail "no '$1' within a second (line ${BASH_LINENO[0]})"
}
menu_status="Select a program to run, <ESC> to exit"

# --- The viewer: a slow file, a pipe that sends nothing and a long read, each given up.
start slow.txt 3000
waitfor "View slow"
keys Enter
status_soon "Waiting for slow.txt, <ESC> stops"
keys F1  # dropped, as other keys are while it waits
sleep 0.3
screen | grep -q "Help!" && fail "help opened inside the wait"
keys Escape
status_soon "$menu_status"  # the menu's line back, no viewer
screen | grep -q "first line" && fail "the slow file shown after ESC"
keys Down Enter
status_soon "Waiting for held.pipe, <ESC> stops"
keys Escape
status_soon "$menu_status"
keys Down Enter
status_soon "Waiting for big, <ESC> stops"
keys Escape
status_soon "<ESC> exits"  # what came is shown
keys Escape
status_soon "$menu_status"

# --- The help file: F1 given up is the help file's alert, and help works after it.
start ZOLIV.HLP 3000
waitfor "View slow"
keys F1
status_soon "Waiting for ZOLIV.HLP, <ESC> stops"
keys Escape
soon "Reading Given Up"
screen | grep -q "Help!" && fail "a help frame behind the alert"
keys Enter
gone "Cannot read help file:"
row 25 | grep -q -- "$menu_status" || fail "the status line not back: $(row 25)"

# --- zoliv.vrf at the start: ESC ends the menu program as a read error does, and says so.
start zoliv.vrf 3000
status_soon "Waiting for zoliv.vrf, <ESC> stops"
keys Escape
for _ in $(seq 20); do [ -s "$T/rc" ] && break; sleep 0.05; done
[ -s "$T/rc" ] || fail "the menus did not end within a second of ESC"
[ "$(cat "$T/err")" = "zolmenu: reading zoliv.vrf: given up with ESC" ] ||
  fail "standard error: '$(cat "$T/err")'"

# --- A slow file that comes in the end: all of it, its character set decided by slow reads
# (four reads of 200 ms), shown within a second of its last read.
start utf8.txt 200
waitfor "View slow"
keys Down Down Down Enter
status_soon "Waiting for utf8.txt, <ESC> stops"
for _ in $(seq 36); do screen | grep -q "Café crème" && break; sleep 0.05; done
screen | grep -q "Café crème" || fail "the slow file not shown within a second of its reads"
row 25 | grep -q "<ESC> exits" || fail "not the viewer's status line: $(row 25)"
keys Escape
status_soon "$menu_status"
echo ok
