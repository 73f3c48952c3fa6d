#!/usr/bin/env bash
# The launcher in the user's terminal session, in tmux: the pane's content from before zoliv
# is there again when it ends, also after the menu program was killed, and while zoliv is
# suspended; what the programs print stays on the pane's own screen and in its scrollback,
# below that content, with the key prompt under a program's last line; a program that
# switches screens itself comes back to the menus on theirs; a
# program that took the alternate screen, bracketed paste,
# application keys, mouse reporting, insert mode, no autowrap and a hidden, reshaped cursor
# and was killed so leaves the
# menus their terminal as before; redirected input and output: the menus and the key wait
# still use the terminal, and nothing goes into the redirected output.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

M=$T/menus
mkdir "$M"
{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  for i in Killed Paste Wait Screen Long Unended Ran; do echo "\"$i item\""; done
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  echo '"RUN KILLED.SH"'
  echo '"RUN PASTE.SH"'
  echo '"WAIT C:\BIN\ECHO waited for"'
  echo '"WAIT SCREEN.SH"'
  echo '"WAIT C:\BIN\SEQ 1 40"'
  echo '"WAIT UNENDED.SH"'
  echo '"RUN UNENDED.SH"'
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$M/zoliv.vrf"
printf '/P:"Main Menu",1\r\nHelp.\r\n<EOP>\r\n' > "$M/ZOLIV.HLP"
printf '#!/bin/sh\nprintf "\\033[?1049h\\033[?2004h\\033[?1h\\033=\\033[?1000h\\033[?1006h\\033[?25l\\033[5 q\\033[4h\\033[?7l"\nstty raw -echo\nkill -KILL $$\n' > "$M/killed.sh"
printf '#!/bin/sh\nprintf "paste here: "\nIFS= read -r line\nprintf "%%s" "$line" > "%s/pasted"\n' "$T" > "$M/paste.sh"
# A full-screen program: its own alternate screen, left again before it ends, as less does,
# but with the keypad and cursor keys left in application mode.
printf '#!/bin/sh\nprintf "\\033[?1049h\\033[Hfull screen"\nsleep 0.3\nprintf "\\033[?1049l\\033[?1h\\033="\n' > "$M/screen.sh"
# Output longer than the screen whose last line has no line end.
printf '#!/bin/sh\nseq 41 80\nprintf last\n' > "$M/unended.sh"
chmod +x "$M/killed.sh" "$M/paste.sh" "$M/screen.sh" "$M/unended.sh"
ln -s "$B/zolmenu" "$M/zolmenu"

flags() { "${S[@]}" display -p '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} #{keypad_flag} #{cursor_flag} #{insert_flag} #{wrap_flag}'; }
# The flags as they were, once the menus have set them again.
wait_flags() {
  for _ in $(seq 100); do [ "$(flags)" = "$1" ] && return; sleep 0.05; done
  fail "flags $(flags), not $1 (line ${BASH_LINENO[0]})"
}
wait_file() { for _ in $(seq 200); do [ -e "$1" ] && return; sleep 0.05; done; fail "no $1 (line ${BASH_LINENO[0]})"; }

# --- The pane's own content comes back when zoliv ends, with the prompt on a fresh line.
sized_session 80 25 "$M" "printf 'MARKER before the menus\\n'; env TERM=xterm-256color LANG=C.UTF-8 $B/zoliv; echo \"ended \$?\"; sleep 600"
waitfor "Killed item"
screen | grep -q "MARKER before" && fail "the menus share the pane's own screen"
before=$(flags)
[ "${before%% *}" = 1 ] || fail "the menus are not on the alternate screen: $before"

# A killed program that took every mode: the menus come back with the flags they had.
keys Enter
waitfor "Killed item"
wait_flags "$before"
# Bracketed paste is off again: a paste into the next program arrives as it is.
keys Down Enter
waitfor "paste here:"
"${S[@]}" set-buffer "pasted text"
"${S[@]}" paste-buffer -p
keys Enter
wait_file "$T/pasted"
[ "$(cat "$T/pasted")" = "pasted text" ] || fail "the paste arrived as $(od -c "$T/pasted")"
waitfor "Killed item"
# A program that switched screens itself: once it has left its screen, the key prompt comes
# on the pane's own, and the menus come back whole on theirs (the bar is on the paste item).
keys Down Down Enter
waitfor "full screen"
waitfor "Press a key to continue"
[ "$(flags | cut -d' ' -f1)" = 0 ] || fail "the key prompt is not on the pane's own screen: $(flags)"
screen | grep -q "full screen" && fail "the program's own screen is still shown: $(screen)"
keys Space
waitfor "Killed item"
wait_flags "$before"
keys Escape
waitfor "ended 0"
[ "$(row 24)" = "ended 0" ] || fail "the shell does not go on below the last program's screen: $(screen)"
[ "$(screen -S - | head -1)" = "MARKER before the menus" ] || fail "the pane's content is not in its scrollback"
[ "$(flags)" = "0 0 0 0 0 1 0 1" ] || fail "the terminal's modes at the end: $(flags)"

# --- What the programs print: on the pane's own screen, each program's from a clear screen,
# the key prompt on the last row below the program's last line (ended or not); when zoliv
# ends, all of it is in the pane's scrollback after the pane's content from before, with the
# shell going on on a line of its own below the last program's last line, ended or not.
sized_session 80 25 "$M" "printf 'MARKER before the menus\\n'; env TERM=xterm-256color LANG=C.UTF-8 $B/zoliv; echo \"ended \$?\"; sleep 600"
waitfor "Killed item"
keys Down Down Down Down Enter
waitfor "Press a key to continue"
[ "$(flags | cut -d' ' -f1)" = 0 ] || fail "a program's output is not on the pane's own screen: $(flags)"
[ "$(screen | sed -n 23,25p)" = "39
40
Press a key to continue..." ] || fail "the key prompt after 40 lines: $(screen)"
keys Space
waitfor "Unended item"
keys Down Enter
waitfor "Press a key to continue"
[ "$(screen | sed -n 23,25p)" = "80
last
Press a key to continue..." ] || fail "the key prompt after a line without its end: $(screen)"
keys Space
waitfor "Unended item"
keys Down Enter
# The menus are back once the program's output is in the scrollback (their own picture shows
# "Ran item" already before Enter takes effect).
for _ in $(seq 100); do [ "$(screen -S - | grep -c '^last$')" = 2 ] && break; sleep 0.05; done
waitfor "Ran item"
keys Escape
waitfor "ended 0"
[ "$(screen | sed -n 23,24p)" = "last
ended 0" ] || fail "the shell does not go on below the programs' output: $(screen)"
[ "$(screen -S - | grep -v '^$')" = "$(echo 'MARKER before the menus'; seq 1 80; echo last; seq 41 80; echo last; echo 'ended 0')" ] \
  || fail "the scrollback: $(screen -S - | head -50)"

# --- Without a program run, the pane's content is there again when zoliv ends; what the menu
# program says on standard error while the menus are up is not lost with their screen: it
# comes after the pane's own content.
sized_session 80 25 "$M" "printf 'MARKER before the menus\\n'; env TERM=xterm-256color LANG=C.UTF-8 ZOLPC_COLORS=many $B/zoliv; echo \"ended \$?\"; sleep 600"
waitfor "Killed item"
keys Escape
waitfor "ended 0"
[ "$(row 1)" = "MARKER before the menus" ] || fail "the pane's content is not back: $(screen)"
[[ "$(row 2)" == "zolmenu: ZOLPC_COLORS=many ignored"* ]] || fail "the menu program's word at its start: $(screen)"

# --- The menu program killed: the pane's content, how the menus ended, and the shell below.
sized_session 80 25 "$M" "printf 'MARKER before the menus\\n'; sh -c 'echo \$\$ > $T/lpid; exec env TERM=xterm-256color LANG=C.UTF-8 $B/zoliv'; echo \"ended \$?\"; sleep 600"
waitfor "Killed item"
pkill -KILL -P "$(cat "$T/lpid")"
waitfor "ended 137"
[ "$(screen | sed -n 1,3p)" = "MARKER before the menus
zoliv: the menu program was ended by signal 9
ended 137" ] || fail "after the killed menu program: $(screen)"

# --- Suspended (Ctrl+Z) from a shell: the shell's screen with the job stopped, and back with
# fg; then ESC, and the shell's screen again.
sized_session 80 25 "$M" "env PS1='$ ' TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
# Typed before the shell reads its line, the command would be echoed above the prompt.
waitfor '^\$'
keys "echo MARKER; $B/zoliv" Enter
waitfor "Killed item"
keys C-z
waitfor "Stopped"
[ "$(flags | cut -d' ' -f1)" = 0 ] || fail "suspended on the alternate screen: $(flags)"
[ "$(row 2)" = MARKER ] || fail "the shell's screen is not back while suspended: $(screen)"
keys fg Enter
waitfor "Killed item"
wait_flags "$before"
keys Escape
gone "Killed item"
[ "$(row 2)" = MARKER ] || fail "the shell's screen is not back at the end: $(screen)"

# --- Standard input and output redirected (as nohup does): the menus and the key wait use
# the terminal all the same, and the output file gets nothing.
sized_session 80 25 "$M" "env TERM=xterm-256color LANG=C.UTF-8 $B/zoliv < /dev/null > $T/out; echo \"ended \$?\"; sleep 600"
waitfor "Wait item"
keys Down Down Enter
waitfor "Press a key to continue"
screen | grep -q "waited for" && fail "the program's output went to the terminal, not its own output"
keys Space
waitfor "Wait item"
keys Escape
waitfor "ended 0"
grep -q "waited for" "$T/out" || fail "the handed-back program's redirected output: $(cat -v "$T/out")"
grep -q $'\e' "$T/out" && fail "escape sequences in the redirected output: $(cat -v "$T/out")"
echo ok
