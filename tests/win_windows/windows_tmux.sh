#!/usr/bin/env bash
# Windows in a real terminal: the demo program draws two shadowed windows with frames, scroll
# bars and buttons in looks 0 and 1; the pane must show them, and q must give the screen back.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/windows_demo"
S=()
# The tmux servers' sockets live in a temporary directory and go with it.
export TMUX_TMPDIR=$(mktemp -d)
unset TMUX
# One tmux server per run of the demo: a server being killed can still hold its socket.
cleanup() {
  for l in 0 1; do tmux -L "zolwin-$$-$l" kill-server 2>/dev/null || true; done
  rm -rf "$TMUX_TMPDIR"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the demo in a fresh 80x25 pane and waits for a text.
start() {
  S=(tmux -L "zolwin-$$-$1" -f /dev/null)
  "${S[@]}" new-session -d -x 80 -y 25 \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P $1; echo rc=\$?; sleep 60"
  for _ in $(seq 50); do "${S[@]}" capture-pane -p | grep -q "$2" && return; sleep 0.1; done
  fail "look $1: no '$2' in: $("${S[@]}" capture-pane -p)"
}
row() { "${S[@]}" capture-pane -p | sed -n "$1p"; }

# Look 0: the title centred in the top edge between brackets, the frame of the window that
# was left drawn black on blue, the active one in white.
start 0 "Centred title"
[[ "$(row 12)" == *"╔═══════════════════[Help!]═══════════════════╗"* ]] ||
  fail "look 0 title: $(row 12)"
[[ "$(row 3)" == "▒▒▒┌─ Files ─"* ]] || fail "look 0 first title: $(row 3)"
coloured=$("${S[@]}" capture-pane -p -e | sed -n 12p)
[[ "$coloured" == *$'\e[38;2;255;255;255m\e[48;2;0;0;170m╔'* ]] || fail "active frame colour: $(cat -v <<<"$coloured")"

# Look 1: the gadget and title bar, the bars on the frame, the buttons.
start 1 "Centred title"
[[ "$(row 3)" == "▒▒▒ -  Files"*"▒▒" ]] || fail "look 1 title bar: $(row 3)"
[[ "$(row 4)" == "▒▒▒│"*"↑▒"* ]] || fail "vertical bar arrow: $(row 4)"
[[ "$(row 8)" == *"║Okay║   Cancel▄  <Help>"* ]] || fail "buttons: $(row 8)"
[[ "$(row 14)" == "▒▒▒└←"* ]] || fail "horizontal bar: $(row 14)"
[[ "$(row 12)" == *" -  Help!"* ]] || fail "look 1 second title: $(row 12)"

# q disposes both windows and closes the screen: the screen found at the start (blank) is back.
"${S[@]}" send-keys q
for _ in $(seq 50); do "${S[@]}" capture-pane -p | grep -q "rc=0" && break; sleep 0.1; done
"${S[@]}" capture-pane -p | grep -q "rc=0" || fail "exit code"
if "${S[@]}" capture-pane -p | grep -q "Files\|▒"; then fail "the desktop is left on the screen"; fi
echo ok
