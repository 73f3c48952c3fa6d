#!/bin/bash
# CPU time of idle polling loops in a real terminal (tmux), for 10 s each, while a clock on
# the screen changes once a second: the screen fixture waiting in the key-waiting test, an
# open menu (each pick list polling keyboard and mouse), an open alert and the help viewer.
# Reports user + system time as a share of one core; the targets are under 0.5 % for the
# fixture and under 1 % for the widgets.
# Usage: bench/idle_cpu.sh [build-dir] [seconds]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=$(realpath -m "${1:-$SRC/build-bench}")  # the programs run in a directory of their own
SECONDS_IDLE=${2:-10}
PROGRAMS=(term_screen pick_demo alert_help_demo)
for p in "${PROGRAMS[@]}"; do
  if [[ ! -x $B/test-programs/$p ]]; then
    cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
    ninja -C "$B" -j6 "${PROGRAMS[@]}" >/dev/null
    break
  fi
done
if grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt" 2>/dev/null; then
  echo "note: $B is a sanitizer build; figures are higher than as shipped" >&2
fi

T=$(mktemp -d)
# One tmux server for each measurement (a server being killed can still hold its socket),
# with its socket in the directory removed at the end.
RUNS=0
S=()
cleanup() {
  for ((i = 1; i <= RUNS; i++)); do tmux -S "$T/tmux-$i" kill-server 2>/dev/null || true; done
  rm -rf "$T"
}
trap cleanup EXIT
hz=$(getconf CLK_TCK)
# The help viewer's page, found in the current directory of every program measured.
printf '%s\r\n' '/P:"Main Menu",1' 'A help page' '<EOP>' >"$T/ZOLIV.HLP"

# measure <label> <limit in % of one core> <clock row> <text on the screen once idle> <program and arguments>
measure() {
  local label=$1 limit=$2 clockRow=$3 ready=$4
  shift 4
  rm -f "$T/pid"
  ((RUNS > 0)) && "${S[@]}" kill-server 2>/dev/null || true
  RUNS=$((RUNS + 1))
  S=(tmux -S "$T/tmux-$RUNS" -f /dev/null)
  "${S[@]}" new-session -d -x 80 -y 25 -c "$T" \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit ZOL_TERM_PIDFILE=$T/pid $*"
  for _ in $(seq 50); do
    [[ -s $T/pid ]] && "${S[@]}" capture-pane -p | grep -q -- "$ready" && break
    sleep 0.1
  done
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
  "${S[@]}" capture-pane -p | sed -n "${clockRow}p" | grep -q ':' || { echo "$label: the clock did not run" >&2; exit 1; }
  "${S[@]}" capture-pane -p | grep -q -- "$ready" || { echo "$label: '$ready' is not on the screen" >&2; exit 1; }
  awk -v t=$((after - before)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v label="$label" -v limit="$limit" \
    'BEGIN { cpu = t / hz; wall = ns / 1e9; share = 100 * cpu / wall;
             printf "%s: %.3f s CPU in %.1f s = %.2f %% of one core, %.2fx the limit of %s %%\n",
                    label, cpu, wall, share, share / limit, limit }'
}

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"

measure "idle polling loop with a clock" 0.5 1 ":" "$B/test-programs/term_screen" --clock
measure "open menu (plain pick list) with the clock" 1 1 "" "$B/test-programs/pick_demo"
measure "open menu (scrolling pick list) with the clock" 1 1 "" "$B/test-programs/pick_demo" scroll
measure "open alert with the clock" 1 1 "The file already exists" "$B/test-programs/alert_help_demo" --alert
measure "help viewer with the clock" 1 1 "A help page" "$B/test-programs/alert_help_demo" --help
