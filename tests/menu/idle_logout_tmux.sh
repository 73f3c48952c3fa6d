#!/usr/bin/env bash
# The idle logout (TMOUT) with the real launcher: the menus end with exit code 0 once no key
# has come for the time, saying so on the message line before; not while a key comes every
# second; not while a handed-back program runs longer than the time; and at the key prompt
# after a program, left alone as long.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

M=$T/menus
mkdir "$M"
main_menu "$M/zoliv.vrf" "Sleep item" 'RUN C:\BIN\SLEEP 5' "True item" 'RUN C:\BIN\TRUE' \
  "Wait item" 'WAIT C:\BIN\TRUE'
printf '/P:"Main Menu",1\r\nHelp.\r\n<EOP>\r\n' > "$M/ZOLIV.HLP"

# zoliv with TMOUT in the menu directory, then its exit code.
start() { sized_session 80 25 "$M" "env TERM=xterm LANG=C TMOUT=$1 $B/zoliv; echo \"ended \$?\"; sleep 600"; }
# A generous bound: the logout comes within a second of its time.
ends() {
  for _ in $(seq 300); do screen | grep -q "ended 0" && return; sleep 0.05; done
  fail "the menus did not end (line ${BASH_LINENO[0]})"
}
running() { ! screen | grep -q "ended"; }

# --- Left alone: the message line says so, then the menus end as ESC ends them.
start 2
waitfor "Sleep item"
waitfor "the menus end in"
ends

# --- A key every second keeps them, for longer than the time; then they end.
start 3
waitfor "Sleep item"
for key in Down Up Down Up Down Up Down Up; do
  keys "$key"
  sleep 1
done
running || fail "ended while keys came"
screen | grep -q "Sleep item" || fail "the menus are gone"
ends

# --- A program that runs longer than the time: the menus come back after it, and the time
# starts there.
start 2
waitfor "Sleep item"
keys Enter
gone "Sleep item"
sleep 4
running || fail "ended while a program ran"
waitfor "Sleep item"
ends

# --- Left alone at the key prompt after a program, the session ends there.
start 2
waitfor "Wait item"
keys Down Down Enter
waitfor "Press a key to continue"
ends
