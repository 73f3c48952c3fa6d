#!/usr/bin/env bash
# The demo screen in a real terminal: desktop, window, title line with a ticking clock and the
# status line; ESC ends it with code 0. Then the fatal stop: its message on row 1, exit code 1.
set -euo pipefail
demo="$ZOL_BUILD_DIR/test-programs/win_demo"
sock="winscreen-$$"
work=$(mktemp -d)
# The tmux server's socket lives in the temporary directory and goes with it.
export TMUX_TMPDIR="$work"
unset TMUX
tm() { tmux -L "$sock" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

screen() { tm capture-pane -p -t demo; }
fail() { echo "FAIL: $*"; echo "--- screen:"; screen || true; exit 1; }
wait_for() {  # text [tenths]
  for _ in $(seq 1 "${2:-50}"); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  return 1
}
wait_rc() {
  for _ in $(seq 1 50); do [[ -s $work/rc ]] && { cat "$work/rc"; return 0; }; sleep 0.1; done
  echo none
}
wait_title() {  # the clock has written the title line at least once
  local re='ZOL IV 1\.1 .* Date [ 1][0-9]/[0-3][0-9]/[0-9][0-9] .* Time [ 1][0-9]:[0-5][0-9]:[0-5][0-9] [AP]M'
  for _ in $(seq 1 50); do
    screen | sed -n 1p | grep -Eq "$re" && ! screen | sed -n 1p | grep -q 'Time 00:00:00' && return 0
    sleep 0.1
  done
  return 1
}
start() {  # args of the demo
  rm -f "$work/rc"
  tm new-session -d -s demo -x 80 -y 25 \
    "env TERM=xterm-256color COLORTERM=truecolor $demo $*; echo \$? > $work/rc; sleep 60"
}

start
wait_for "Press ESC to leave." || fail "the window does not show"
wait_title || fail "title line without date and time"
first=$(screen)
row1=$(sed -n 1p <<<"$first")
[[ $(sed -n 25p <<<"$first") == *"<ESC> Quit <F1> Help"* ]] || fail "status line"
grep -q 'Window demo' <<<"$first" || fail "window title"
sleep 2.2
[[ $(screen | sed -n 1p) != "$row1" ]] || fail "the clock does not tick"
tm send-keys -t demo Escape
[[ $(wait_rc) == 0 ]] || fail "ESC does not end the demo with 0"
tm kill-session -t demo

start fatal
[[ $(wait_rc) == 1 ]] || fail "the fatal stop does not exit with 1"
# The picture stays, scrolled up one line: the shell goes on below it.
[[ $(tm capture-pane -p -t demo -S -1 | sed -n 1p) == "WRegionStoreAlloc: Couldnt VMemAlloc store "* ]] || fail "fatal message"
screen | grep -q 'Press ESC to leave.' || fail "the fatal stop restored the screen"
echo ok
