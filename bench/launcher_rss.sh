#!/bin/bash
# Resident memory of the launcher while a handed-back program runs: VmRSS (and the peak,
# VmHWM) from /proc, over a few runs. The launcher stays resident under every program, so
# the target is at most 1 MiB.
# Usage: bench/launcher_rss.sh [build-dir]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=${1:-$SRC/build-bench}
if [[ -f $B/CMakeCache.txt ]] && grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt"; then
  echo "$B is a sanitizer build; the launcher is measured as shipped (static)" >&2
  exit 2
fi
if [[ ! -x $B/zoliv || ! -x $B/test-programs/launcher_standin ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF -DZOL_BENCH=OFF >/dev/null
  ninja -C "$B" -j6 zoliv launcher_standin >/dev/null
fi
B=$(cd "$B" && pwd)  # the launcher is started from another directory

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ln -s "$B/test-programs/launcher_standin" "$T/zolmenu"
# The menu hands back a program that runs long enough to be looked at.
printf '0 0 1 C:\\bin\\sleep 1\n' > "$T/script"

field() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$2/status"; }
max_rss=0
for run in 1 2 3 4 5; do
  : > "$T/log"
  (cd "$T" && LAUNCHER_SCRIPT="$T/script" LAUNCHER_LOG="$T/log" exec "$B/zoliv" >/dev/null) &
  pid=$!
  for _ in $(seq 200); do
    child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
    [[ -n $child && "$(cat "/proc/${child%% *}/comm" 2>/dev/null)" == sleep ]] && break
    sleep 0.01
  done
  rss=$(field VmRSS "$pid"); hwm=$(field VmHWM "$pid")
  wait "$pid"
  echo "run $run: launcher VmRSS ${rss} kB, VmHWM ${hwm} kB"
  (( rss > max_rss )) && max_rss=$rss
done
echo "launcher resident memory while a program runs: at most ${max_rss} kB (target 1024 kB)," \
  "$(awk -v r="$max_rss" 'BEGIN { printf "%.2fx the target", r / 1024 }')"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
(( max_rss <= 1024 )) && echo "within target" || echo "ABOVE target"
