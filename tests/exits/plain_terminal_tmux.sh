#!/usr/bin/env bash
# A terminal that terminfo calls dumb, or no TERM at all: the menus still draw their screen,
# so a handed-back program starts on a clear screen, not over the menus' picture, and the
# launcher's end leaves the screen clear.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  echo '"Probe item"'
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  echo '"WAIT SAY.SH"'
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$T/zoliv.vrf"
printf '#!/bin/sh\necho said by the program\n' > "$T/say.sh"
chmod +x "$T/say.sh"
ln -s "$B/zolmenu" "$T/zolmenu"

for term in dumb unset; do
  if [ "$term" = unset ]; then env="env -u TERM"; else env="env TERM=$term"; fi
  session "$env LANG=C.UTF-8 $B/zoliv; echo launcher ended; sleep 600"
  waitfor "Probe item"
  keys Enter
  waitfor "Press a key to continue"
  screen | grep -q "said by the program" || fail "TERM $term: no output of the program"
  screen | grep -q -e "Probe item" -e "<F1>" && fail "TERM $term: the program ran over the menus"
  keys Space
  waitfor "Probe item"
  keys Escape
  waitfor "launcher ended"
  screen | grep -q -e "Probe item" -e "said by the program" && fail "TERM $term: a screen left behind"
done
echo ok
