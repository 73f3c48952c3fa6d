#!/bin/bash
# The WAIT prompt in a real terminal: shown at column 1 of row 25, any one key (here F1, an
# escape sequence) lets the launcher go on and is taken whole, while a key typed after it
# stays for whatever reads next; the terminal mode is given back, also when the launcher is
# terminated while it waits.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
T=$(mktemp -d)
# The tmux server's socket lives in the temporary directory and goes with it.
export TMUX_TMPDIR="$T"
unset TMUX
S=zolwait$$
trap 'tmux kill-session -t $S 2>/dev/null || true; rm -rf "$T"' EXIT
ln -s "$B/test-programs/launcher_standin" "$T/zolmenu"
ln -s "$B/test-programs/launcher_probe" "$T/probe"

fail() { echo "FAIL: $*"; tmux capture-pane -p -t $S 2>/dev/null || true; exit 1; }
waitfor() {  # waitfor <what> <command...>
  local what=$1; shift
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
prompt_shown() { [[ "$(tmux capture-pane -p -t $S | sed -n 25p)" == "Press a key to continue..."* ]]; }

# Each run: the launcher (pid recorded), then the terminal mode and any input left over.
run() {
  printf '0 1 1 probe x\n' > "$T/script"
  : > "$T/log"
  rm -f "$T/stty" "$T/left" "$T/pid"
  tmux new-session -d -s $S -x 80 -y 25 "cd '$T'; export LAUNCHER_SCRIPT='$T/script' LAUNCHER_LOG='$T/log';
    sh -c 'echo \$\$ > pid; exec \"$B/zoliv\"';
    stty -a > stty.tmp; read -r -n 8 -t 0.5 left || true; echo \"[\$left]\" > left; mv stty.tmp stty; sleep 60"
  waitfor "prompt at row 25" prompt_shown
  [[ "$(tmux display -p -t $S '#{cursor_x},#{cursor_y}')" == "26,24" ]] || fail "cursor after the prompt"
  [[ "$(grep -c '^menu' "$T/log")" == 1 && "$(grep -c '^probe' "$T/log")" == 1 ]] || fail "first cycle"
}
mode_restored() {
  waitfor "launcher end" test -f "$T/stty"
  grep -qw -- 'icanon' "$T/stty" && grep -qw -- 'echo' "$T/stty" || fail "terminal mode: $(cat "$T/stty")"
}

run
sleep 0.3
[[ "$(grep -c '^menu' "$T/log")" == 1 ]] || fail "the launcher did not wait for a key"
tmux send-keys -t $S F1 b
mode_restored
[[ "$(cat "$T/log")" == $'menu [82] last=0 err=0 wait=0\nprobe [x]\nmenu [82] last=1 err=0 wait=0' ]] \
  || fail "log after the key: $(cat "$T/log")"
[[ "$(cat "$T/left")" == "[b]" ]] || fail "input after the key: $(cat "$T/left")"
tmux kill-session -t $S

run
pid=$(cat "$T/pid")
kill -TERM "$pid"
mode_restored
echo PASS
