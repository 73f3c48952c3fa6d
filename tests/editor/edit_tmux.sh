#!/usr/bin/env bash
# The editor in a real terminal: a table of editing sessions, each a change made with the
# editor's keys and saved, checked by the lines of the file that changed; the refusals, the
# question on leaving with changes, and a file changed on disk.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

for p in ONE.SH TWO.SH; do printf '#!/bin/sh\n' > "$T/$p"; chmod +x "$T/$p"; done
printf '/P:"No Help",1\nNone.\n<EOP>\n' > "$T/ZOLIV.HLP"
crlf "$T/fixture" <<'VRF'
Menus of the test.
RESOURCE_BEGIN
SECTION_BEGIN "DOS"
SECTION_BEGIN "ENGLISH"
MENU "Main Menu.text"
	"One"
	"Tools"
MENU_END
MENU "Main Menu.info"
	"RUN ONE.SH"
	"MENU Tools"
MENU_END
MENU "Tools.text"
	"Disk"
MENU_END
MENU "Tools.info"
	"WAIT C:\BIN\DF"
MENU_END
SECTION_END
SECTION_END
RESOURCE_END
VRF

# The editor on a fresh copy of the fixture; its exit code goes to rc.
edit() {
  cp "$T/fixture" "$T/zoliv.vrf"
  rm -f "$T/zoliv.vrf~" "$T/rc"
  session "env LANG=C.UTF-8 TERM=xterm $B/zolmenu --edit; echo \$? > rc; sleep 60"
  waitfor "<F2> Save"
}
# Types a text into the entry field, over what it held.
type_text() { keys C-y; keys -l "$1"; keys Enter; }
# Leaves the editor and waits for it to end.
leave() {
  for _ in $(seq 100); do [ -s "$T/rc" ] && break; sleep 0.05; done
  [ "$(cat "$T/rc" 2>/dev/null)" = 0 ] || fail "the editor ended with $(cat "$T/rc" 2>/dev/null)"
}
# Saves, then closes the menus open, the main menu last.
saved_and_left() {
  keys F2
  waitfor "Saved zoliv.vrf"
  for _ in 1 2 3; do
    [ -s "$T/rc" ] && break
    keys Escape
    sleep 0.4
  done
  leave
}
# The file's changes against the fixture (line ends aside, which are checked to be CR LF).
changes() {
  [ "$(grep -c $'\r$' "$T/zoliv.vrf")" = "$(wc -l < "$T/zoliv.vrf")" ] || fail "a line lost its CR LF"
  diff <(tr -d '\r' < "$T/fixture") <(tr -d '\r' < "$T/zoliv.vrf") || true
}
expect() {
  local got
  got=$(changes)
  [ "$got" = "$2" ] || fail "$1: the file changed as
$got
instead of
$2"
  cmp -s "$T/zoliv.vrf~" "$T/fixture" || fail "$1: zoliv.vrf~ is not the file as it was"
}

s_add() {
  keys Insert; waitfor "The text of the new item"; type_text "Two"
  waitfor "RUNZOL"; keys Enter
  waitfor "The program to run"; type_text "TWO.SH"
  waitfor "Two"
}
s_text() { keys F3; waitfor "The text of the item"; type_text "Uno"; waitfor "Uno"; }
s_action() {
  keys F4; waitfor "RUNZOL"; keys Down Down Enter
  waitfor "The program to run"; type_text 'C:\BIN\DATE'
}
s_remove() { keys Delete; waitfor "Remove the item"; keys Enter; gone '"One"'; }
s_move() { keys F8; sleep 0.3; }
s_move_up() { keys Down; sleep 0.2; keys F7; sleep 0.3; }
s_separator() { keys F5; sleep 0.3; }
s_submenu() {
  keys Down Enter; waitfor "Disk"
  keys F3; waitfor "The text of the item"; type_text "Disks"; waitfor "Disks"
}
s_new_menu() {
  keys Insert; waitfor "The text of the new item"; type_text "Games"
  waitfor "RUNZOL"; keys Down Down Down Down Enter
  waitfor "The name of the menu"; type_text "Games"
  waitfor "Games"
  keys Down Enter; waitfor "Changed"; sleep 0.3  # the new, empty menu opens
}
s_rename() {
  keys Down Enter; waitfor "Disk"
  keys F6; waitfor "The new name of this menu"; type_text "Disk tools"; waitfor "Disk tools"
}
# The mouse: a click on the key mark <F3> of the message line; one on an item moves the bar,
# a second one on it changes its action (the action list starts on its word).
s_mouse() {
  local col
  col=$(row 24 | grep -bo "<F3>" | cut -d: -f1)
  click 0 $((col + 2)) 24
  waitfor "The text of the item"; type_text "Uno"; waitfor "Uno"
  keys Down; sleep 0.3
  click 0 10 5
  click 0 10 5
  waitfor "RUNZOL"; keys Down Enter
  waitfor "The program to run"; type_text "TWO.SH"
}

table=(
  s_add $'6a7\n> \t"Two"\n10a12\n> \t"RUN TWO.SH"'
  s_text $'6c6\n< \t"One"\n---\n> \t"Uno"'
  s_action $'10c10\n< \t"RUN ONE.SH"\n---\n> \t"WAIT C:\\BIN\\DATE"'
  s_remove $'6d5\n< \t"One"\n10d8\n< \t"RUN ONE.SH"'
  s_move $'6d5\n< \t"One"\n7a7\n> \t"One"\n10d9\n< \t"RUN ONE.SH"\n11a11\n> \t"RUN ONE.SH"'
  s_move_up $'6d5\n< \t"One"\n7a7\n> \t"One"\n10d9\n< \t"RUN ONE.SH"\n11a11\n> \t"RUN ONE.SH"'
  s_separator $'6a7\n> \t"~"\n10a12\n> \t""'
  s_submenu $'14c14\n< \t"Disk"\n---\n> \t"Disks"'
  s_new_menu $'6a7\n> \t"Games"\n10a12\n> \t"MENU Games"\n17a20,23\n> MENU_END\n> MENU "Games.text"\n> MENU_END\n> MENU "Games.info"'
  s_rename $'11c11\n< \t"MENU Tools"\n---\n> \t"MENU Disk tools"\n13c13\n< MENU "Tools.text"\n---\n> MENU "Disk tools.text"\n16c16\n< MENU "Tools.info"\n---\n> MENU "Disk tools.info"'
  s_mouse $'6c6\n< \t"One"\n---\n> \t"Uno"\n10c10\n< \t"RUN ONE.SH"\n---\n> \t"RUNZOL TWO.SH"'
)
for ((i = 0; i < ${#table[@]}; i += 2)); do
  edit
  "${table[i]}"
  saved_and_left
  expect "${table[i]}" "${table[i + 1]}"
done

# Undo takes a change back: nothing is left to save, and the file is not written.
edit
s_text; keys F9; gone "Uno"
keys F2; waitfor "No changes to save"
keys Escape; leave
cmp -s "$T/zoliv.vrf" "$T/fixture" || fail "undo: the file changed"
[ ! -e "$T/zoliv.vrf~" ] || fail "undo: a save with no changes wrote the file"

# A rename taken back: the submenu stays open under its old name.
edit
s_rename; keys F9; waitfor " Tools *$"; gone "Disk tools"
keys Escape; sleep 0.3; keys Escape; leave
cmp -s "$T/zoliv.vrf" "$T/fixture" || fail "undo of a rename: the file changed"

# Refused: a double quote in an item, said in an alert; the field comes back for another try.
edit
keys F3; waitfor "The text of the item"; type_text 'a "b"'
waitfor "A double quote cannot stand in the text"
keys Enter; waitfor "The text of the item"; keys Escape
gone "The text of the item"
keys Escape; leave
cmp -s "$T/zoliv.vrf" "$T/fixture" || fail "a refused change reached the file"

# The signs of an alert's make in an item ("|" between lines, "]" closing a part) are shown in
# the alert that asks before it goes, and are no part of its make.
edit
keys F3; waitfor "The text of the item"; type_text 'a|b]c'; waitfor 'a|b]c'
keys Delete; waitfor "Remove the item"; waitfor 'a.b)c'
keys Escape; gone "Remove the item"; waitfor 'a|b]c'
keys F9; gone 'a|b]c'; keys Escape; leave

# Refused before anything is asked: a 27th item.
{
  printf 'RESOURCE_BEGIN\nSECTION_BEGIN "DOS"\nSECTION_BEGIN "ENGLISH"\nMENU "Main Menu.text"\n'
  for i in $(seq 26); do echo "\"Item $i\""; done
  printf 'MENU_END\nMENU "Main Menu.info"\n'
  for i in $(seq 26); do echo '"RUN ONE.SH"'; done
  printf 'MENU_END\nSECTION_END\nSECTION_END\nRESOURCE_END\n'
} > "$T/full.vrf"
rm -f "$T/rc"
session "env LANG=C.UTF-8 TERM=xterm $B/zolmenu --edit full.vrf; echo \$? > rc; sleep 60"
waitfor "Item 17"
keys Insert; waitfor "A menu holds 26 items at most"
keys Enter; gone "26 items"; keys Escape; leave

# Five levels: a MENU item on the fifth opens nothing, and the editor says so.
{
  printf 'RESOURCE_BEGIN\nSECTION_BEGIN "DOS"\nSECTION_BEGIN "ENGLISH"\n'
  for l in 1 2 3 4 5; do
    name=$([ $l = 1 ] && echo "Main Menu" || echo "Level $l")
    printf 'MENU "%s.text"\n"Deeper from %s"\nMENU_END\nMENU "%s.info"\n"MENU Level %s"\nMENU_END\n' \
      "$name" "$l" "$name" $((l + 1))
  done
  printf 'SECTION_END\nSECTION_END\nRESOURCE_END\n'
} > "$T/deep.vrf"
rm -f "$T/rc"
session "env LANG=C.UTF-8 TERM=xterm $B/zolmenu --edit deep.vrf; echo \$? > rc; sleep 60"
waitfor "Deeper from 1"
for l in 2 3 4 5; do keys Enter; waitfor "Deeper from $l"; done
keys Enter; waitfor "Menus nest five deep at most"
keys Enter; gone "five deep"
for _ in 1 2 3 4 5; do keys Escape; sleep 0.3; done
leave

# Leaving with changes asks: Cancel stays, Discard leaves the file as it was, Save saves.
edit
s_text; keys Escape; waitfor "that are not saved"
keys c; gone "that are not saved"; waitfor "Uno"
keys Escape; waitfor "that are not saved"; keys d; leave
cmp -s "$T/zoliv.vrf" "$T/fixture" || fail "Discard changed the file"
edit
s_text; keys Escape; waitfor "that are not saved"; keys s; leave
expect "Save on leaving" $'6c6\n< \t"One"\n---\n> \t"Uno"'

# A file changed on disk since it was read is not overwritten; Reload reads it again.
edit
s_text
sed -i 's/"Tools"/"Utilities"/' "$T/zoliv.vrf"
keys F2; waitfor "was changed on disk"
grep -q Utilities "$T/zoliv.vrf" || fail "the changed file was overwritten"
keys r; waitfor "Utilities"; gone "Uno"
keys Escape; leave
grep -q Utilities "$T/zoliv.vrf" || fail "the file read again was changed"

# Refusals at the start: one line on standard error and exit code 1.
mkdir "$T/dir.vrf"
printf 'no start marker\n' > "$T/bad.vrf"
printf 'RESOURCE_BEGIN\n' > "$T/ro.vrf"; chmod 444 "$T/ro.vrf"
for f in dir.vrf bad.vrf; do
  if (cd "$T" && "$B/zolmenu" --edit "$f" 2> err < /dev/null); then fail "$f was opened"; fi
  [ "$(wc -l < "$T/err")" = 1 ] || fail "$f: $(cat "$T/err")"
done
grep -q "^bad.vrf:1: error: No RESOURCE_BEGIN found.$" "$T/err" || fail "not listed as the checker lists it: $(cat "$T/err")"
refusal() { (cd "$T" && "$B/zolmenu" --edit "$1" 2>&1 < /dev/null) || true; }
[[ "$(refusal dir.vrf)" == "zolmenu: dir.vrf: not a regular file" ]] || fail "a directory: $(refusal dir.vrf)"
if [ "$(id -u)" != 0 ]; then
  [[ "$(refusal ro.vrf)" == *"ro.vrf: cannot be written"* ]] || fail "a read-only file: $(refusal ro.vrf)"
fi

# A file that is not there yet starts as an empty main menu and is made by the save.
rm -f "$T/rc" "$T/new.vrf"
session "env LANG=C.UTF-8 TERM=xterm $B/zolmenu --edit new.vrf; echo \$? > rc; sleep 60"
waitfor "Main Menu"
keys Insert; waitfor "The text of the new item"; type_text "Shell"
waitfor "RUNZOL"; keys Up Enter
waitfor "Shell"
keys F2; waitfor "Saved new.vrf"; keys Escape; leave
"$B/zolmenu" --check "$T/new.vrf" > /dev/null || fail "the new file does not check: $("$B/zolmenu" --check "$T/new.vrf")"
grep -q '"PROMPT"' "$T/new.vrf" || fail "new file: $(cat "$T/new.vrf")"
echo "edit_tmux: ok"
