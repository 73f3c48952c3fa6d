#!/bin/bash
# The menu program's refusal on a real terminal: the screen cleared, an empty line, the
# message, an empty line; exit code 0; the terminal mode given back.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
T=$(mktemp -d)
# The tmux server's socket lives in the temporary directory and goes with it.
export TMUX_TMPDIR="$T"
unset TMUX
S=zolrefuse$$
trap 'tmux kill-session -t $S 2>/dev/null || true; rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; tmux capture-pane -p -t $S 2>/dev/null || true; exit 1; }

for args in "" "abc def" "4660 82"; do
  rm -f "$T/rc"
  tmux new-session -d -s $S -x 80 -y 25 "for i in 1 2 3 4 5 6; do echo OLD TEXT \$i; done;
    \"$B/zolmenu\" $args; echo \$? > '$T/rc.tmp'; stty -a > '$T/stty'; mv '$T/rc.tmp' '$T/rc'; sleep 60"
  for _ in $(seq 100); do [[ -f $T/rc ]] && break; sleep 0.1; done
  [[ -f $T/rc ]] || fail "zolmenu $args did not end"
  [[ "$(cat "$T/rc")" == 0 ]] || fail "exit code $(cat "$T/rc") for '$args'"
  screen=$(tmux capture-pane -p -t $S)
  [[ "$(sed -n 1p <<< "$screen")" == "" ]] || fail "row 1 not empty for '$args'"
  [[ "$(sed -n 2p <<< "$screen")" == "Please run ZOLIV.EXE to access the ZOL-IV Menu." ]] \
    || fail "message for '$args'"
  [[ "$(sed -n 3p <<< "$screen")" == "" ]] || fail "row 3 not empty for '$args'"
  grep -q "OLD TEXT" <<< "$screen" && fail "screen not cleared for '$args'"
  grep -qw icanon "$T/stty" && grep -qw echo "$T/stty" || fail "terminal mode for '$args'"
  tmux kill-session -t $S
done
echo PASS
