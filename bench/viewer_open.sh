#!/bin/bash
# The file viewer beside less on the same 800-line file, in the same run, both on an 80x25
# pseudo-terminal read directly (TERM=xterm). The viewer is opened as a user opens it: Enter
# on the VIEW item of the real zoliv and zolmenu. Measured, to the last byte that changed the
# screen (the title line's clock aside):
#  open  Enter on the VIEW item to the complete view; less: its start to its complete
#        screen (a process start included, whose floor the last line gives);
#  PgDn  PgDn to the complete next page, in both.
# The runs take turns, so that a change in the machine's load falls on both.
# Usage: bench/viewer_open.sh [build-dir] [runs]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC/bench/common.sh"
bench_build "${1:-$SRC/build-bench}" zoliv zolmenu
RUNS=${2:-15}
LESS_BIN=$(type -P less) || { echo "less is not installed (apt-get install less)" >&2; exit 1; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
for i in $(seq 800); do
  printf 'Line %d of the file that both programs show, padded to a usual width\r\n' "$i"
done >"$T/f800.txt"
bench_menu "Main Menu" "Read the file" -- "VIEW F800.TXT" | bench_menus "$T"

exec timeout -s INT -k 10 $((60 + RUNS * 10)) python3 - "$B/zoliv" "$LESS_BIN" "$T" "$RUNS" "$SRC/bench" <<'PY'
import sys, time
zoliv, less, home, runs, here = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
sys.path.insert(0, here)
from ptyterm import Session, header, report, shows

PGDN = b"\x1b[6~"
QUIET = 0.050


def page_down(s):
    before = s.counted()
    sent, _ = s.key(PGDN)
    s.wait(lambda _: s.counted() != before, "next page", QUIET)
    return s.changed - sent


def process_floor():
    s = Session(["/bin/true"])
    s.end()
    return time.perf_counter() - s.start


menus = Session([zoliv], cwd=home, ZOLPC_COLORS="16")
menus.ignored = {0}  # the title line's clock
menus.wait(shows("Read the file"), "main menu", QUIET)
ours_open, ours_page, less_open, less_page, floor = [], [], [], [], []
try:
    for _ in range(runs):
        sent, _ = menus.key(b"\r")
        menus.wait(shows("Line 1 of the file", "Line 18 of the file"), "view", QUIET)
        ours_open.append(menus.changed - sent)
        ours_page.append(page_down(menus))
        menus.key(b"\x1b")
        menus.wait(lambda sc: "Line 1 of" not in sc.text(), "main menu again", QUIET)

        s = Session([less, "f800.txt"], cwd=home, LESSHISTFILE="-")
        s.wait(shows("Line 1 of the file", "Line 24 of the file"), "less's screen", QUIET)
        less_open.append(s.changed - s.start)
        less_page.append(page_down(s))
        s.end(b"q")
        floor.append(process_floor())
finally:
    menus.end(b"\x1b")

header(runs, "less")
report("open: the complete view", "ms", [v * 1000 for v in ours_open], "less",
       [v * 1000 for v in less_open], "no slower than less", sorted(ours_open)[runs // 2] <= sorted(less_open)[runs // 2])
report("PgDn: the complete next page", "ms", [v * 1000 for v in ours_page], "less",
       [v * 1000 for v in less_page], "no slower than less", sorted(ours_page)[runs // 2] <= sorted(less_page)[runs // 2])
print(f"(open: zoliv from Enter on the VIEW item, less from its start; a process's start to its "
      f"end here, /bin/true's: {sorted(floor)[runs // 2] * 1000:.2f} ms median)")
PY
