#!/bin/bash
# Type-ahead: how fast keys that wait in the keyboard buffer are taken. The screen fixture
# gets N keys in one burst (as a paste sends them) in a real terminal (tmux); reports the time
# until the last one has changed the screen, and keys per second.
# Usage: bench/typeahead.sh [build-dir] [keys]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=${1:-$SRC/build-bench}
KEYS=${2:-200}
if [[ ! -x $B/test-programs/term_screen ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
  ninja -C "$B" -j6 term_screen >/dev/null
fi

T=$(mktemp -d)
# The tmux server's socket lives in the temporary directory and goes with it.
export TMUX_TMPDIR="$T"
unset TMUX
S=(tmux -L "zoltype-$$" -f /dev/null)
trap '"${S[@]}" kill-server 2>/dev/null || true; rm -rf "$T"' EXIT
"${S[@]}" new-session -d -x 80 -y 25 \
  "env LANG=C.UTF-8 ZOLPC_COLORS=24bit ZOL_TERM_PIDFILE=$T/pid $B/test-programs/term_screen"
for _ in $(seq 50); do [[ -s $T/pid ]] && break; sleep 0.1; done
sleep 0.5

# N - 1 keys the fixture lists on row 21, then "c", which puts "*" in the middle of row 13.
burst=$(head -c $((KEYS - 1)) /dev/zero | tr '\0' 'z')c
start_ns=$(date +%s%N)
"${S[@]}" send-keys -l "$burst"
for _ in $(seq 3000); do
  "${S[@]}" capture-pane -p | sed -n 13p | grep -q '\*' && break
  sleep 0.01
done
end_ns=$(date +%s%N)
"${S[@]}" capture-pane -p | sed -n 13p | grep -q '\*' || { echo "the keys were not all taken" >&2; exit 1; }
awk -v n="$KEYS" -v ns=$((end_ns - start_ns)) \
  'BEGIN { s = ns / 1e9; printf "%d keys typed ahead: taken in %.3f s = %.0f keys/s\n", n, s, n / s }'
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
