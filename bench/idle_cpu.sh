#!/bin/bash
# CPU time of an idle polling loop: the screen fixture waits for keys in the key-waiting
# test while a clock on its screen changes once a second, in a real terminal (tmux), for
# 10 s. Reports user + system time as a share of one core; the target is under 0.5 %.
# Usage: bench/idle_cpu.sh [build-dir] [seconds]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=${1:-$SRC/build-bench}
SECONDS_IDLE=${2:-10}
if [[ ! -x $B/test-programs/term_screen ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
  ninja -C "$B" -j6 term_screen >/dev/null
fi
if grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt" 2>/dev/null; then
  echo "note: $B is a sanitizer build; figures are higher than as shipped" >&2
fi

T=$(mktemp -d)
# The tmux server's socket lives in the temporary directory and goes with it.
export TMUX_TMPDIR="$T"
unset TMUX
S=(tmux -L "zolidle-$$" -f /dev/null)
trap '"${S[@]}" kill-server 2>/dev/null || true; rm -rf "$T"' EXIT
"${S[@]}" new-session -d -x 80 -y 25 \
  "env LANG=C.UTF-8 ZOLPC_COLORS=24bit ZOL_TERM_PIDFILE=$T/pid $B/test-programs/term_screen --clock"
for _ in $(seq 50); do [[ -s $T/pid ]] && break; sleep 0.1; done
pid=$(cat "$T/pid")
sleep 1  # start-up is not idling

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start_ns=$(date +%s%N)
sleep "$SECONDS_IDLE"
after=$(ticks)
end_ns=$(date +%s%N)
"${S[@]}" capture-pane -p | head -1 | grep -q ':' || { echo "the clock did not run" >&2; exit 1; }
awk -v t=$((after - before)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
  'BEGIN { cpu = t / hz; wall = ns / 1e9;
           printf "idle polling loop with a clock: %.3f s CPU in %.1f s = %.2f %% of one core\n", cpu, wall, 100 * cpu / wall }'
