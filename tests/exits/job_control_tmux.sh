#!/usr/bin/env bash
# Signals from outside to the session, in an interactive shell in tmux. A stop of the menu
# program, of a handed-back program (also one in raw mode) or of the launcher (also at the
# key prompt, and by SIGSTOP, which it cannot see): within a second the shell has the terminal back in order and says the job
# stopped; fg brings the session back as it was, and the shell's kill ends it. The launcher
# ended by a signal it has no use for (SIGUSR1), by a hangup while a program that set
# application keys runs, or killed: within a second the menu program is gone and the
# shell's screen is back with every mode off. Where nothing could continue a stop, it goes by.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

M=$T/menus
mkdir "$M"
main_menu "$M/zoliv.vrf" "Cooked item" "RUN COOKED.SH" "Raw item" "RUN RAW.SH" \
  "Wait item" 'WAIT C:\BIN\ECHO waited' "Keypad item" "RUN KEYPAD.SH"
printf '/P:"Main Menu",1\r\nHelp.\r\n<EOP>\r\n' > "$M/ZOLIV.HLP"
printf '#!/bin/sh\nprintf "type here: "\nread -r line\n' > "$M/cooked.sh"
# Takes the terminal raw and reads one byte: a key without Enter is taken only while raw.
printf '#!/bin/sh\nstty raw -echo\nprintf "raw here"\nexec dd bs=1 count=1 of="%s/typed" 2>/dev/null\n' "$T" > "$M/raw.sh"
# Application cursor keys and keypad on, as less sets them, and a hangup ends it so.
printf '#!/bin/sh\nprintf "\\033[?1h\\033=keypad on"\nexec sleep 30\n' > "$M/keypad.sh"
chmod +x "$M/cooked.sh" "$M/raw.sh" "$M/keypad.sh"
ln -s "$B/zolmenu" "$M/zolmenu"

flags() { "${S[@]}" display -p '#{alternate_on} #{mouse_any_flag} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'; }
MENUS="1 1 0 0 0"  # the menus' screen: alternate, mouse reporting, no cursor
SHELL_FLAGS="0 0 1 0 0"
# soon <text>: on the screen within a second.
soon() {
  for _ in $(seq 20); do screen | grep -q -- "$1" && return; sleep 0.05; done
  fail "no '$1' within a second (line ${BASH_LINENO[0]})"
}
wait_flags() {
  for _ in $(seq 40); do [ "$(flags)" = "$1" ] && return; sleep 0.05; done
  fail "flags $(flags), not $1 (line ${BASH_LINENO[0]})"
}
# The shell echoes and runs what is typed: the terminal is its own again. (Typed before the
# shell reads its line, the keys could go with the flush of its line editor's start.)
shell_types() {
  for _ in $(seq 20); do [ "$(screen | grep . | tail -1)" = '$' ] && break; sleep 0.05; done
  sleep 0.1
  keys "echo typed-$1" Enter
  soon "^typed-$1"
  keys C-l
}
# A new launcher from the shell, with its menus up.
menus() {
  keys "$B/zoliv" Enter
  waitfor "Cooked item"
  wait_flags "$MENUS"
  launcher=$(child_of "$shell")
  menu=$(child_of "$launcher")
}
# stopped <what> [<told>]: the shell says so (or told says it) within a second, with its
# terminal in order.
stopped() {
  soon "${2:-Stopped}"
  wait_flags "$SHELL_FLAGS"
  shell_types "$1"
}
# back <wanted>: fg, and within a second the text on the screen and the menus' flags.
back() {
  keys fg Enter
  soon "$1"
}
# Ended (a zombie is: what adopts the orphan may never reap it).
gone_within_a_second() {
  for _ in $(seq 20); do [[ "$(ps -o stat= -p "$1" || true)" =~ ^(Z|$) ]] && return 0; sleep 0.05; done
  fail "$2 still runs a second after (line ${BASH_LINENO[0]})"
}

sized_session 80 25 "$M" "env PS1='$ ' TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
waitfor '^\$'
shell=$("${S[@]}" display -p '#{pane_pid}')

# --- The menu program stopped from outside, by SIGSTOP (which it never sees) and by SIGTSTP,
# and the launcher by SIGTSTP (the menu program stops with it) and by SIGSTOP, which it cannot
# see (the shell's word goes with the alternate screen; the menu program gives it back with
# the terminal, says so and stops too): fg brings the menus back drawn whole, and they answer
# keys.
menus
for way in "menu:STOP:Stopped" "menu:TSTP:Stopped" "launcher:TSTP:Stopped" \
           "launcher:STOP:zolmenu: the launcher was stopped, and the menus with it"; do
  IFS=: read -r who sig told <<< "$way"
  if [ "$who" = menu ]; then kill "-$sig" "$menu"; else kill "-$sig" "$launcher"; fi
  stopped "$who-$sig" "$told"
  [ "$(ps -o stat= -p "$menu")" = T ] || fail "$way: the menu program is not stopped: $(ps -o stat= -p "$menu")"
  back "Cooked item"
  wait_flags "$MENUS"
  keys Enter
  soon "type here:"
  keys Enter
  soon "Cooked item"
  menu=$(child_of "$launcher")
done

# --- A handed-back program stopped in raw mode: it has raw mode again after fg.
keys Down Enter
soon "raw here"
program=$(child_of "$launcher")
kill -STOP "$program"
stopped raw-program
# It runs on the user's own screen, which it has again after fg.
keys fg Enter
wait_flags "0 0 1 0 0"
keys -l x
soon "Raw item"
[ "$(cat "$T/typed")" = x ] || fail "the raw program read $(od -c "$T/typed")"

# --- A stop at the key prompt (where Ctrl+Z is a key as any other): after fg the prompt is
# there again and takes one key.
keys Down Enter
soon "Press a key to continue"
kill -TSTP "$launcher"
stopped key-prompt
back "Press a key to continue"
keys Space
soon "Wait item"
keys Escape
soon '^\$'

# --- The stopped session killed from the shell (SIGTERM and SIGCONT to the job, in the
# background): it ends, and the terminal stays the shell's.
menus
kill -TSTP "$launcher"
stopped killed-job
keys "kill %1" Enter
gone_within_a_second "$launcher" "the launcher"
gone_within_a_second "$menu" "the menu program"
keys Enter
soon "Terminated"
wait_flags "$SHELL_FLAGS"
shell_types killed-job

# --- The launcher ended by a signal it has no use for: the menu program goes with it.
menus
kill -USR1 "$launcher"
soon "User defined signal 1"
gone_within_a_second "$menu" "the menu program"
# Caught and passed on: the menu program ended by it, not hung up by the launcher's death.
screen | grep -q "launcher is gone" && fail "SIGUSR1 ended the launcher before the menu program"
wait_flags "$SHELL_FLAGS"
shell_types usr1

# --- A hangup while a program with application cursor keys and keypad runs.
menus
keys Up Enter
soon "keypad on"
[ "$(flags)" = "0 0 1 1 1" ] || fail "the keypad program's modes: $(flags)"
kill -HUP "$launcher"
soon "Hangup"
wait_flags "$SHELL_FLAGS"
shell_types hup

# --- The launcher killed: the menu program ends at once, gives the terminal back and says
# why (the shell's own word may have gone with the alternate screen), and the shell's prompt
# is there.
menus
kill -KILL "$launcher"
soon "zolmenu: the launcher is gone, and the menus with it"
gone_within_a_second "$menu" "the menu program"
wait_flags "$SHELL_FLAGS"
shell_types kill
# --- Where nothing could continue a stop (the launcher started as the terminal's only
# program, as a login shell is: an orphaned process group), a stop goes by: within a second
# the menus are there again as they were, and answer keys.
sized_session 80 25 "$M" "exec env TERM=xterm-256color LANG=C.UTF-8 $B/zoliv"
waitfor "Cooked item"
wait_flags "$MENUS"
launcher=$("${S[@]}" display -p '#{pane_pid}')
menu=$(child_of "$launcher")
for way in menu:STOP menu:TSTP launcher:TSTP; do
  IFS=: read -r who sig <<< "$way"
  if [ "$who" = menu ]; then kill "-$sig" "$menu"; else kill "-$sig" "$launcher"; fi
  sleep 0.5
  [ "$(flags)" = "$MENUS" ] || fail "$way in an orphaned group: flags $(flags)"
  [ "$(ps -o stat= -p "$menu")" != T ] || fail "$way in an orphaned group: the menu program stays stopped"
  soon "Cooked item"
done
keys Enter
soon "type here:"
echo ok
