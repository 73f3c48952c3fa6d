#!/bin/bash
# CPU time of idle polling loops in a real terminal (tmux), for 10 s each, while a clock on
# the screen changes once a second: the screen fixture waiting in the key-waiting test, and
# an open menu (each pick list polling keyboard and mouse). Reports user + system time as a
# share of one core; the targets are under 0.5 % and under 1 %.
# Usage: bench/idle_cpu.sh [build-dir] [seconds]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=${1:-$SRC/build-bench}
SECONDS_IDLE=${2:-10}
if [[ ! -x $B/test-programs/term_screen || ! -x $B/test-programs/pick_demo ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
  ninja -C "$B" -j6 term_screen pick_demo >/dev/null
fi
if grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt" 2>/dev/null; then
  echo "note: $B is a sanitizer build; figures are higher than as shipped" >&2
fi

T=$(mktemp -d)
S=()
runs=0
# A server per program, each on a socket of its own in T (a server being killed can still
# hold its socket), which goes with T at the end.
trap 'for s in "$T"/tmux-*; do tmux -S "$s" kill-server 2>/dev/null || true; done; rm -rf "$T"' EXIT
hz=$(getconf CLK_TCK)

# measure <label> <program and arguments>: the clock is on row 1.
measure() {
  local label=$1
  shift
  rm -f "$T/pid"
  runs=$((runs + 1))
  S=(tmux -S "$T/tmux-$runs" -f /dev/null)
  "${S[@]}" new-session -d -x 80 -y 25 \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit ZOL_TERM_PIDFILE=$T/pid $*"
  for _ in $(seq 50); do [[ -s $T/pid ]] && break; sleep 0.1; done
  local pid
  pid=$(cat "$T/pid")
  sleep 1  # start-up is not idling
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  local before after start_ns end_ns
  before=$(ticks)
  start_ns=$(date +%s%N)
  sleep "$SECONDS_IDLE"
  after=$(ticks)
  end_ns=$(date +%s%N)
  "${S[@]}" capture-pane -p | head -1 | grep -q ':' || { echo "$label: the clock did not run" >&2; exit 1; }
  awk -v t=$((after - before)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v label="$label" \
    'BEGIN { cpu = t / hz; wall = ns / 1e9;
             printf "%s: %.3f s CPU in %.1f s = %.2f %% of one core\n", label, cpu, wall, 100 * cpu / wall }'
  "${S[@]}" kill-server 2>/dev/null || true
}

measure "idle polling loop with a clock" "$B/test-programs/term_screen" --clock
measure "open menu (plain pick list) with the clock" "$B/test-programs/pick_demo"
measure "open menu (scrolling pick list) with the clock" "$B/test-programs/pick_demo" scroll
