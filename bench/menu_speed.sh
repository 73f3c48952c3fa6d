#!/bin/bash
# The menus as whole processes in a pseudo-terminal (80x25, TERM=xterm, UTF-8), beside
# dialog --menu with the same eight items in the same run. The pty shows every byte a program
# writes with the time it came, which a multiplexer's screen cannot. Measured:
#  start      zoliv's start (the menu program needs the launcher's hand-off block, so the whole
#             chain: launcher, menu program, resource file, first frame) to the complete main
#             menu; dialog's start to its complete menu;
#  hand-back  a handed-back program's exit to the complete main menu again (launcher restart
#             of the menu program, resource file load, first frame); the program is date,
#             whose last deed is to write a word on the terminal: its exit is when the
#             word came, on the clock of every other time here;
#  ESC        ESC in a submenu to the changed screen (dialog: ESC in its menu to its exit),
#             as the terminal sends it, and with ESCDELAY=0;
#  bar bytes  the bytes written to move the bar one item down in the main menu, with
#             ZOLPC_COLORS=16 for the menus.
# A frame is complete at the last byte that changed the screen (bench/ptyterm.py plays the
# output onto one) before the output stays quiet for 30 ms, once every text the frame must
# hold has been written: the eight item texts and the status line's
# "Help" (dialog: its "Cancel" button), the submenu's items after Enter. Medians of the runs,
# which take turns; the start figures hold the start of a process here, which the last line
# gives (printf's, to its first byte). A loaded machine slows every start.
# Usage: bench/menu_speed.sh [build-dir] [runs]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC/bench/common.sh"
bench_build "${1:-$SRC/build-bench}" zoliv zolmenu
RUNS=${2:-15}
DIALOG=$(type -P dialog || true)
[[ -n $DIALOG ]] || echo "dialog is not installed (apt-get install dialog): its half is skipped" >&2
PRINTF=$(type -P printf)
DATE=$(type -P date)

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ln -s "$B/zolmenu" "$T/zolmenu"
ITEMS=("Tools submenu" "Probe program" "Calendar of this month" "Edit a note" "Read the guide"
       "Mail reader" "Disk space" "Shell prompt")
WAIT_TRUE='WAIT C:\BIN\TRUE'
{
  # C: is the host's root: the date program's host path in DOS form.
  bench_menu "Main Menu" "${ITEMS[@]}" -- "MENU Tools" "RUN C:${DATE//\//\\} +PROBE!" \
    "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE"
  bench_menu "Tools" "Alpha tool" "Bravo tool" "Charlie tool" "Delta tool" "Echo tool" -- \
    "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE" "$WAIT_TRUE"
} | bench_menus "$T"

python3 - "$B/zoliv" "$DIALOG" "$PRINTF" "$T" "$RUNS" "$SRC/bench" "${ITEMS[@]}" <<'PY'
import os, statistics, sys

zoliv, dialog, printf, home, runs, here = sys.argv[1:5] + [int(sys.argv[5]), sys.argv[6]]
items = sys.argv[7:]
sys.path.insert(0, here)
from ptyterm import ENV, Session

os.chdir(home)
ENV.update(ZOLPC_COLORS="16")
MENU_TEXTS = [i.encode() for i in items] + [b"Help"]
DIALOG_TEXTS = [i.encode() for i in items] + [b"Cancel"]
SUBMENU_TEXTS = [f"{w} tool".encode() for w in ("Alpha", "Bravo", "Charlie", "Delta", "Echo")]


def menus(**env):
    """One run of zoliv: start, bar bytes, hand-back, ESC in the submenu."""
    r = {}
    s = Session([zoliv], **env)
    done, _ = s.frame(0, MENU_TEXTS, "first menu frame")
    r["start"] = done - s.start
    _, mark = s.arrow(b"B")                  # the bar from the submenu item to the probe
    _, r["bytes"] = s.frame(mark, [], "bar move")
    _, mark = s.key(b"\r")                   # the probe runs and ends, the menus come back
    exited, after = s.probe_exit(mark)
    done, _ = s.frame(after, MENU_TEXTS, "menu frame after the hand-back")
    r["handback"] = done - exited
    _, mark = s.arrow(b"A")
    s.frame(mark, [], "bar move")
    _, mark = s.key(b"\r")
    s.frame(mark, SUBMENU_TEXTS, "submenu")
    sent, mark = s.key(b"\x1b")
    done, _ = s.frame(mark, [], "screen after ESC")
    r["esc"] = done - sent
    s.key(b"\x1b")                           # ESC in the main menu: the launcher ends
    s.end()
    return r


def dialogs(**env):
    """One run of dialog --menu: start, bar bytes, ESC."""
    r = {}
    argv = [dialog, "--no-tags", "--menu", "Main Menu", "0", "0", "8"]
    for n, i in enumerate(items, 1):
        argv += [str(n), i]
    s = Session(argv, **env)
    done, _ = s.frame(0, DIALOG_TEXTS, "first dialog frame")
    r["start"] = done - s.start
    _, mark = s.arrow(b"B")
    _, r["bytes"] = s.frame(mark, [], "bar move")
    sent, _ = s.key(b"\x1b")
    s.end()
    r["esc"] = s.ended - sent
    return r


def floor():
    """A process's start to its first byte (printf): what every start here costs at least."""
    s = Session([printf, "x"])
    done, _ = s.frame(0, [b"x"], "printf's word")
    s.end()
    return {"start": done - s.start}


def median(results, key):
    return statistics.median(r[key] for r in results) if results else None


# The runs of the programs take turns, so that a change in the machine's load falls on all.
load = os.getloadavg()[0]
m, m0, d, d0, f = [], [], [], [], []
for _ in range(runs):
    m.append(menus())
    m0.append(menus(ESCDELAY="0"))
    if dialog:
        d.append(dialogs())
        d0.append(dialogs(ESCDELAY="0"))
    f.append(floor())

DIALOG_START_MS, DIALOG_BYTES = 5.0, 53  # dialog 1.3's figures, where it is not installed
print(f"Medians of {runs} runs; an 80x25 pty, TERM=xterm, UTF-8; the menus with ZOLPC_COLORS=16;")
print(f"load average {load:.1f} before, {os.getloadavg()[0]:.1f} after, on {os.cpu_count()} CPUs.")
print(f"{'':40s}{'zoliv':>8s}{'dialog':>8s}{'ratio':>8s}   target")


def row(what, ours, theirs, target, met, unit="ms"):
    ms = unit == "ms"
    cell = lambda v: "       -" if v is None else (f"{v * 1000:8.1f}" if ms else f"{v:8.0f}")
    ratio = f"{ours / theirs:7.2f}x" if theirs else "        "
    print(f"{what:34s}{unit:>6s}{cell(ours)}{cell(theirs)}{ratio}   {target:32s}{'met' if met else 'MISSED'}")


ds = median(d, "start")
row("start to the complete first frame", median(m, "start"), ds,
    "no slower than dialog" + ("" if d else f" ({DIALOG_START_MS:.0f} ms)"),
    median(m, "start") <= (ds if d else DIALOG_START_MS / 1000))
row("a program's exit to the main menu", median(m, "handback"), None, "under 10 ms",
    median(m, "handback") < 0.010)
row("ESC in a submenu to the new screen", median(m, "esc"), median(d, "esc"), "under 30 ms (dialog: its end)",
    median(m, "esc") < 0.030)
row("  the same with ESCDELAY=0", median(m0, "esc"), median(d0, "esc"), "under 30 ms",
    median(m0, "esc") < 0.030)
db = median(d, "bytes")
row("moving the bar one item", median(m, "bytes"), db,
    "at most 1.5 x dialog's" + ("" if d else f" ({DIALOG_BYTES})"),
    median(m, "bytes") <= 1.5 * (db if d else DIALOG_BYTES), unit="bytes")
print(f"(Any process's start here, printf's to its first byte: {median(f, 'start') * 1000:.1f} ms.)")
PY
