#!/usr/bin/env bash
# The mouse on a scrolling menu, clicked as a person clicks: one click on an arrow is one
# step, a held arrow repeats only after a pause, and a click on the status line's <F1> opens
# help rather than choosing the item under the bar. A menu item naming its own menu opens it
# once more on the same window, and ESC comes back to it.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

ln -s "$B/zolmenu" "$T/zolmenu"
cat > "$T/probe.sh" <<'PROBE'
#!/bin/sh
echo "$1" > "$(dirname "$0")/probe.out"
PROBE
chmod +x "$T/probe.sh"
crlf "$T/zoliv.vrf" <<VRF
RESOURCE_BEGIN
SECTION_BEGIN "DOS"
SECTION_BEGIN "ENGLISH"
MENU "Main Menu.text"
"Long list"
"Short one"
MENU_END
MENU "Main Menu.info"
"MENU Long list"
"MENU Short"
MENU_END
MENU "Long list.text"
$(for i in $(seq 1 20); do echo "\"Entry $i\""; done)
MENU_END
MENU "Long list.info"
$(for i in $(seq 1 20); do echo "\"RUN PROBE.SH entry$i\""; done)
MENU_END
MENU "Short.text"
"Run it"
"Short again"
MENU_END
MENU "Short.info"
"RUN PROBE.SH short"
"MENU Short"
MENU_END
SECTION_END
SECTION_END
RESOURCE_END
VRF
crlf "$T/ZOLIV.HLP" <<'HLP'
/P:"Long list",1
Help for the long list.
/M:<ESC> Close
<EOP>
HLP

session "env LANG=C.UTF-8 ZOLPC_COLORS=24bit TERM=xterm-256color $B/zoliv; sleep 60"
waitfor "Long list"
keys Enter
waitfor "Entry 1"
# The submenu's 16 rows are screen rows 6 to 21; its arrows are in column 12.
[[ "$(row 21)" == *"▼ Entry 16"* ]] || fail "the down arrow's place: $(row 21)"
# The screen row (1-based) that carries the bar: black on light grey.
bar_row() {
  screen -e | grep -n $'\e\\[38;2;0;0;0m\e\\[48;2;170;170;170m' | cut -d: -f1 | head -1
}
waitbar() {
  for _ in $(seq 50); do [[ "$(bar_row)" == "$1" ]] && return; sleep 0.1; done
  fail "the bar is on row $(bar_row), not $1"
}
waitbar 6
# A person's clicks, the button down 100 to 200 ms: one step each.
for held in 0.1 0.15 0.2; do
  want=$(($(bar_row) + 1))
  mouse 0 12 21 M
  sleep "$held"
  mouse 0 12 21 m
  waitbar "$want"
  sleep 0.3
  [[ "$(bar_row)" == "$want" ]] || fail "a click of $held s moved the bar on to row $(bar_row)"
done
# Held a second, the arrow goes on stepping.
mouse 0 12 21 M
sleep 1
mouse 0 12 21 m
sleep 0.3
(($(bar_row) >= 12)) || fail "a held arrow did not repeat: the bar is on row $(bar_row)"
keys Home
waitbar 6
keys Down Down
waitbar 8

# A click on <F1> opens the list's help, and nothing is run; the list is there after ESC.
col=$(row 25 | grep -bo "<F1>" | head -1 | cut -d: -f1)
click 0 $((col + 2)) 25
waitfor "Help for the long list."
sleep 0.5
[[ ! -e $T/probe.out ]] || fail "the click on <F1> ran $(cat "$T/probe.out")"
keys Escape
gone "Help for the long list."
waitbar 8
keys Enter
for _ in $(seq 100); do [[ -f $T/probe.out ]] && break; sleep 0.05; done
[[ "$(cat "$T/probe.out" 2>/dev/null)" == entry3 ]] || fail "Enter after help ran: $(cat "$T/probe.out" 2>/dev/null)"
rm -f "$T/probe.out"

# A menu naming itself: once more on the same window; ESC comes back to it on that item, with
# its window whole, and ESC again to the main menu.
waitfor "Short one"
keys Down Enter
waitfor "Run it"
before=$(screen | sed 1d)  # (the title line's clock goes on)
keys Down Enter
for _ in $(seq 50); do [[ "$(bar_row)" == 6 ]] && break; sleep 0.1; done
[[ "$(bar_row)" == 6 ]] || fail "the menu opened on itself is not on its first item: $(screen)"
[[ "$(screen | grep -c "Short again")" == 1 ]] || fail "a second window: $(screen)"
keys Escape
waitbar 7
[[ "$(screen | sed 1d)" == "$before" ]] || fail "back from itself, the menu is not as it was: $(screen)"
keys Escape
gone "Run it"
waitfor "Short one"
echo ok
