#!/bin/bash
# CPU time and wake-ups of idle polling loops in a real terminal (tmux), for 10 s each, while
# a clock on the screen changes once a second: the menu program itself on the demo's main
# menu, the screen fixture waiting in the key-waiting test, an open menu (each pick list
# polling keyboard and mouse), an open alert and the help viewer. Reports user + system time
# as a share of one core and the times a second the process went to sleep and woke again
# (its voluntary context switches); the targets are 0.05 % and 1.2 wake-ups a second (the
# clock's one), against 0.32-0.48 % and 49.4 with the old 20 ms poll.
# Usage: bench/idle_cpu.sh [build-dir] [seconds]   (a build without sanitizers, made when
# missing; 60 seconds for the targets)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=$(realpath -m "${1:-$SRC/build-bench}")  # the programs run in a directory of their own
SECONDS_IDLE=${2:-10}
PROGRAMS=(term_screen pick_demo alert_help_demo)
for p in "${PROGRAMS[@]/#/test-programs/}" zoliv zolmenu; do
  if [[ ! -x $B/$p ]]; then
    cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
    ninja -C "$B" -j6 "${PROGRAMS[@]}" zoliv zolmenu >/dev/null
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
# The help viewer's page, found in the current directory of every program measured.
printf '%s\r\n' '/P:"Main Menu",1' 'A help page' '<EOP>' >"$T/ZOLIV.HLP"

# The process measured: the one that wrote its number into T/pid, else the menu program
# that the launcher in the pane runs.
measured_pid() {
  if [[ -s $T/pid ]]; then cat "$T/pid"; return; fi
  pgrep -P "$("${S[@]}" display -p '#{pane_pid}')" -x zolmenu || true
}

# measure <label> <limit in % of one core> <clock row> <text on the screen once idle> <directory>
#   <program and arguments>
measure() {
  local label=$1 limit=$2 clockRow=$3 ready=$4 dir=$5
  shift 5
  rm -f "$T/pid"
  ((RUNS > 0)) && "${S[@]}" kill-server 2>/dev/null || true
  RUNS=$((RUNS + 1))
  S=(tmux -S "$T/tmux-$RUNS" -f /dev/null)
  "${S[@]}" new-session -d -x 80 -y 25 -c "$dir" \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit ZOL_TERM_PIDFILE=$T/pid $*"
  local pid=
  for _ in $(seq 50); do
    pid=$(measured_pid)
    [[ -n $pid ]] && "${S[@]}" capture-pane -p | grep -q -- "$ready" && break
    sleep 0.1
  done
  [[ -n $pid ]] || { echo "$label: did not start" >&2; exit 1; }
  sleep 1  # start-up is not idling
  # CPU time in nanoseconds (the scheduler's own count: clock ticks are too coarse here).
  ticks() { awk '{print $1}' "/proc/$pid/schedstat"; }
  wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
  local before after woke slept start_ns end_ns
  before=$(ticks)
  slept=$(wakeups)
  start_ns=$(date +%s%N)
  sleep "$SECONDS_IDLE"
  after=$(ticks)
  woke=$(wakeups)
  end_ns=$(date +%s%N)
  "${S[@]}" capture-pane -p | sed -n "${clockRow}p" | grep -q ':' || { echo "$label: the clock did not run" >&2; exit 1; }
  "${S[@]}" capture-pane -p | grep -q -- "$ready" || { echo "$label: '$ready' is not on the screen" >&2; exit 1; }
  awk -v t=$((after - before)) -v hz=1000000000 -v ns=$((end_ns - start_ns)) -v label="$label" \
    -v w=$((woke - slept)) -v limit="$limit" \
    'BEGIN { cpu = t / hz; wall = ns / 1e9; share = 100 * cpu / wall;
             printf "%s: %.3f s CPU in %.1f s = %.3f %% of one core (%.2fx the limit of %s %%), %.2f wake-ups a second (%.2fx the limit of 1.2)\n",
                    label, cpu, wall, share, share / limit, limit, w / wall, w / wall / 1.2 }'
}

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"

measure "the menus on the demo's main menu" 0.05 1 "Main Menu" "$SRC/demo" "$B/zoliv"
measure "idle polling loop with a clock" 0.05 1 ":" "$T" "$B/test-programs/term_screen" --clock
measure "open menu (plain pick list) with the clock" 0.05 1 "" "$T" "$B/test-programs/pick_demo"
measure "open menu (scrolling pick list) with the clock" 0.05 1 "" "$T" "$B/test-programs/pick_demo" scroll
measure "open alert with the clock" 0.05 1 "The file already exists" "$T" "$B/test-programs/alert_help_demo" --alert
measure "help viewer with the clock" 0.05 1 "A help page" "$T" "$B/test-programs/alert_help_demo" --help
