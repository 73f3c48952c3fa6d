#!/usr/bin/env bash
# The whole product in a real terminal: zoliv in a directory with a resource file and a help
# file shows the desktop and the menus; programs picked are handed back, run, and the menus
# come back on the item; submenus, scrolling, help, alerts and the mouse work.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

ln -s "$B/zolmenu" "$T/zolmenu"
cat > "$T/probe.sh" <<'PROBE'
#!/bin/sh
# Records how it was started.
n=0; for a in "$@"; do n=$((n + 1)); echo "$n:$a"; done > "$(dirname "$0")/probe.out"
PROBE
chmod +x "$T/probe.sh"
{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  for i in Probe Waiter Missing Submenu Viewer; do echo "\"$i item\""; done
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  echo '"RUN PROBE.SH one  two"'
  echo '"WAIT PROBE.SH waited"'
  echo '"RUN NOSUCH.EXE"'
  echo '"MENU Long list"'
  echo '"VIEW  notes.txt"'
  echo 'MENU_END'
  echo 'MENU "Long list.text"'
  for i in $(seq 1 20); do echo "\"Entry $i\""; done
  echo 'MENU_END'
  echo 'MENU "Long list.info"'
  for i in $(seq 1 20); do echo "\"RUN PROBE.SH entry$i\""; done
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$T/zoliv.vrf"
{
  echo '/P:"Main Menu",1'
  echo 'Help for the main menu of the test.'
  echo '/M:<ESC> Close'
  echo '<EOP>'
  echo '/P:"No Help",1'
  echo 'Nothing here.'
  echo '<EOP>'
} | crlf "$T/ZOLIV.HLP"

start() {
  rm -f "$T/probe.out" "$T/rc"
  session "env LANG=C.UTF-8 ZOLPC_COLORS=24bit TERM=xterm-256color ${ENVS:-} $B/zoliv $*; echo \$? > rc; sleep 60"
}

# The desktop, the title line with its ticking clock, the status line, the main menu window.
start
waitfor "Probe item"
[[ "$(row 1)" == *"ZOL IV 1.1"*"Date "*"Time "* ]] || fail "title line: $(row 1)"
[[ "$(row 25)" == *"<F1> Help"* ]] || fail "status line: $(row 25)"
[[ "$(row 25)" == *"Select a program to run, <ESC> to exit"* ]] || fail "status line: $(row 25)"
t1=$(row 1); sleep 1.2; t2=$(row 1)
[[ "$t1" != "$t2" ]] || fail "the clock does not tick: $t1"
[[ "$(row 3)" == "      "* ]] || fail "main menu window place: $(row 3)"
[[ "$(row 5)" == *"Probe item"* ]] || fail "first item on row 5: $(row 5)"

# Enter runs the first item with its arguments and the launcher's; the menus come back on it.
keys Enter
for _ in $(seq 100); do [[ -f $T/probe.out ]] && break; sleep 0.05; done
[[ -f $T/probe.out ]] || fail "the probe did not run"
[[ "$(cat "$T/probe.out")" == $'1:one\n2:two' ]] || fail "argv: $(cat "$T/probe.out")"
waitfor "Probe item"
rm -f "$T/probe.out"
keys Enter
for _ in $(seq 100); do [[ -f $T/probe.out ]] && break; sleep 0.05; done
[[ "$(cat "$T/probe.out" 2>/dev/null)" == $'1:one\n2:two' ]] || fail "menus not back on the item"
waitfor "Probe item"

# WAIT: the program, then the prompt on row 25, a key, and the menus again.
keys Down Enter
waitfor "Press a key to continue..."
[[ "$(row 25)" == "Press a key to continue..."* ]] || fail "prompt row: $(row 25)"
[[ "$(cat "$T/probe.out")" == "1:waited" ]] || fail "wait argv: $(cat "$T/probe.out")"
keys F5
waitfor "Waiter item"

# A program that cannot be started: the alert with the DOS error text on return.
keys Down Enter
waitfor "File Not Found"
keys Enter
waitfor "Missing item"

# A submenu that scrolls, End to its last entry, ESC back to the main menu.
keys Down Enter
waitfor "Entry 1"
screen | grep -q "Entry 20" && fail "the long list is not cut to the visible rows"
keys End
waitfor "Entry 20"
keys Escape
for _ in $(seq 100); do screen | grep -q "Entry" || break; sleep 0.05; done
screen | grep -q "Entry" && fail "ESC did not close the submenu"

# F1: the help window with the main menu's topic; ESC closes it. Ctrl+L draws it again
# whole over what someone else wrote into it.
sleep 0.5; keys F1
waitfor "Help for the main menu of the test."
before=$(screen | sed 1d)
printf '\r\nMessage from someone@host on pts/3 at 10:00 ...\r\n' >"$("${S[@]}" display -p '#{pane_tty}')"
waitfor "Message from someone"
keys C-l
gone "Message from someone"
[[ "$(screen | sed 1d)" == "$before" ]] || fail "Ctrl+L in help: the picture is not whole"
keys Escape
for _ in $(seq 100); do screen | grep -q "Help for the main" || break; sleep 0.05; done
screen | grep -q "Help for the main" && fail "ESC did not close the help"

# The mouse: a click on <F1> in the status line opens help, a click on "<ESC>" closes it; a
# click on an item moves the bar, a second one runs it.
col=$(row 25 | grep -bo "<F1>" | head -1 | cut -d: -f1)
click 0 $((col + 2)) 25
waitfor "Help for the main menu of the test."
keys Escape
sleep 0.3
rm -f "$T/probe.out"
click 0 12 5
sleep 0.2
click 0 12 5
for _ in $(seq 100); do [[ -f $T/probe.out ]] && break; sleep 0.05; done
[[ -f $T/probe.out ]] || fail "a click twice on an item did not run it"
waitfor "Probe item"

# VIEW: the file in the viewer's window, named after it; ESC gives the menu back.
printf 'first line of the notes\n\tindented\n' > "$T/notes.txt"
keys Down Down Down Down Enter
waitfor "first line of the notes"
[[ "$(screen)" == *"notes.txt"* ]] || fail "viewer window name"
[[ "$(screen)" == *"        indented"* ]] || fail "tab expanded"
# Output that took the terminal off the launcher's alternate screen: Ctrl+L draws the viewer
# there again.
before=$(screen | sed 1d)
printf '\e[?1049l' >"$("${S[@]}" display -p '#{pane_tty}')"
for _ in $(seq 50); do [[ $("${S[@]}" display -p '#{alternate_on}') == 0 ]] && break; sleep 0.05; done
keys C-l
for _ in $(seq 50); do [[ $("${S[@]}" display -p '#{alternate_on}') == 1 ]] && break; sleep 0.05; done
[[ $("${S[@]}" display -p '#{alternate_on}') == 1 ]] || fail "Ctrl+L: not on the alternate screen again"
for _ in $(seq 50); do [[ "$(screen | sed 1d)" == "$before" ]] && break; sleep 0.05; done
[[ "$(screen | sed 1d)" == "$before" ]] || fail "Ctrl+L in the viewer: the picture is not whole"
keys Escape
for _ in $(seq 100); do screen | grep -q "first line of the notes" || break; sleep 0.05; done
screen | grep -q "first line of the notes" && fail "ESC did not close the viewer"
waitfor "Viewer item"

# ESC in the main menu: the launcher ends with exit code 0.
keys Escape
for _ in $(seq 100); do [[ -f $T/rc ]] && break; sleep 0.05; done
[[ "$(cat "$T/rc" 2>/dev/null)" == 0 ]] || fail "launcher exit code after ESC"

# "/m": the black-and-white look; the alert of a failed start is white on black, not on blue.
start /m
waitfor "Probe item"
keys Down Down Enter
waitfor "File Not Found"
alert=$(screen -e | grep "File Not Found")
[[ "$alert" == *$'\e[48;2;0;0;0m'* && "$alert" != *$'\e[48;2;0;0;170m'* ]] ||
  fail "/m alert colours: $(cat -v <<< "$alert")"
keys Enter Escape
for _ in $(seq 100); do [[ -f $T/rc ]] && break; sleep 0.05; done

# A resource file without a start marker: the FileText Error alert, exit code 1, and the
# launcher ends.
sed -i 's/^RESOURCE_BEGIN/REM/' "$T/zoliv.vrf"
start
waitfor "FileText Error:"
screen | grep -q "No RESOURCE_BEGIN found." || fail "fatal message"
keys Enter
for _ in $(seq 100); do [[ -f $T/rc ]] && break; sleep 0.05; done
[[ "$(cat "$T/rc" 2>/dev/null)" == 1 ]] || fail "the launcher did not end with 1 after the fatal stop"
echo ok
