#!/usr/bin/env bash
# Menus in a directory whose name holds a blank: every item run from there starts its
# program, which gets its arguments as the item gives them, and the menus come back.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

D="$T/My Menus"
mkdir "$D"
cat > "$D/probe.sh" <<'PROBE'
#!/bin/sh
# Records how it was started.
n=0; for a in "$@"; do n=$((n + 1)); echo "$n:$a"; done > "$(dirname "$0")/probe.out"
PROBE
chmod +x "$D/probe.sh"
{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  echo '"Run item"'
  echo '"Wait item"'
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  echo '"RUN PROBE.SH one  two"'
  echo '"WAIT probe.sh waited"'
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$D/zoliv.vrf"

sized_session 80 25 "$D" "env LANG=C.UTF-8 TERM=xterm-256color $B/zoliv extra; sleep 60"
waitfor "Run item"
# The probe's record, once it is whole (the launcher's own argument comes last).
record() {
  for _ in $(seq 100); do grep -qs ":extra" "$D/probe.out" && break; sleep 0.05; done
  cat "$D/probe.out" 2>/dev/null || true
}
keys Enter
[[ "$(record)" == $'1:one\n2:two\n3:extra' ]] || fail "argv: $(record)"
waitfor "Run item"
screen | grep -q "File Not Found" && fail "the start was reported as failed"
rm -f "$D/probe.out"
keys Down Enter
waitfor "Press a key to continue..."
[[ "$(record)" == $'1:waited\n2:extra' ]] || fail "wait argv: $(record)"
keys Enter
waitfor "Wait item"
keys Escape
gone "Wait item"
