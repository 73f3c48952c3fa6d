#!/bin/bash
# The editor's first frame beside the menu program's, as whole processes in a pseudo-terminal
# (80x25, TERM=xterm, UTF-8, ZOLPC_COLORS=16), on the same 200-line resource file: from the
# start of zoliv (the launcher and the menu program it starts: the menu program cannot run
# without it) and of zolmenu --edit (started directly, as the writer starts it) to the last
# byte of a complete main menu (its items and the status line's "Help"; bench/ptyterm.py plays
# the output onto a screen). Medians of the runs, which take turns.
# Usage: bench/editor_speed.sh [build-dir] [runs]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC/bench/common.sh"
bench_build "${1:-$SRC/build-bench}" zoliv zolmenu
RUNS=${2:-21}

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ln -s "$B/zolmenu" "$T/zolmenu"
# A main menu of 11 items (7 of them submenus of 10): 6 + (4 + 11 * 2) + 7 * (4 + 10 * 2) = 200
# non-empty lines with the markers, the menus' limit.
{
  main=() actions=()
  for m in $(seq 7); do main+=("Submenu $m"); actions+=("MENU Submenu $m"); done
  for t in $(seq 4); do main+=("Tool $t"); actions+=('WAIT C:\BIN\TRUE'); done
  bench_menu "Main Menu" "${main[@]}" -- "${actions[@]}"
  for m in $(seq 7); do
    items=() acts=()
    for i in $(seq 10); do items+=("Item $i of $m"); acts+=('WAIT C:\BIN\TRUE'); done
    bench_menu "Submenu $m" "${items[@]}" -- "${acts[@]}"
  done
} | bench_menus "$T"
[[ $(grep -c '[^[:space:]]' "$T/zoliv.vrf") == 200 ]] || { echo "the file is not of 200 lines" >&2; exit 1; }

python3 - "$B/zoliv" "$B/zolmenu" "$T" "$RUNS" "$SRC/bench" <<'PY'
import os, statistics, sys

zoliv, zolmenu, home, runs, here = sys.argv[1:4] + [int(sys.argv[4]), sys.argv[5]]
sys.path.insert(0, here)
from ptyterm import ENV, Session

os.chdir(home)
ENV.update(ZOLPC_COLORS="16")
TEXTS = [f"Submenu {m}".encode() for m in range(1, 8)] + [f"Tool {t}".encode() for t in range(1, 5)] + [b"Help"]


def first_frame(argv, leave):
    s = Session(argv)
    done, _ = s.frame(0, TEXTS, "first frame")
    s.end(leave)
    return done - s.start


menus, editor = [], []
for _ in range(runs):
    menus.append(first_frame([zoliv], b"\x1b"))
    editor.append(first_frame([zolmenu, "--edit"], b"\x1b"))
m, e = statistics.median(menus), statistics.median(editor)
print(f"Medians of {runs} runs; an 80x25 pty, TERM=xterm, UTF-8, ZOLPC_COLORS=16; a 200-line zoliv.vrf.")
print(f"first frame of the menus (zoliv)         {m * 1000:7.2f} ms")
print(f"first frame of the editor (--edit)       {e * 1000:7.2f} ms")
print(f"the editor after the menus               {(e - m) * 1000:+7.2f} ms   target: at most +1 ms  "
      f"{'met' if e - m <= 0.001 else 'NOT met'}")
PY
