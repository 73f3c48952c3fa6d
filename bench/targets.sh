#!/bin/bash
# The figures that decide whether the menus can be the screen left open all day, each beside
# its peer or limit in the same run, as min/median/max of the runs (an 80x25 pty read
# directly, TERM=xterm, the menus in 16 colours; see bench/ptyterm.py):
#  idle       wake-ups a second and CPU share of one core of the menus (launcher and menu
#             program) with the title clock running, beside dialog --menu and less, all three
#             idle at the same time for 60 s, taken in 15 windows of 4 s (limits 1.2/s over the
#             whole 60 s, and 0.05 %; dialog and less show the floor, 0);
#  first      the bytes of the first frame (start to the complete main menu) beside the
#             minimal encoding of the same screen that this bench computes: the screen
#             cleared in its most common background, then each row's cells that differ from
#             that, with the cheapest of spelling, cursor moves and erasing for every gap, SGR
#             changes only where the colours change, and the mode settings ours sends
#             (target <= 1.15x); also without erasing characters in place (ECH), with
#             erase-line and erase-display alone;
#  hand-back  the bytes of one cycle of menu, handed-back program (C:\BIN\TRUE, which writes
#             nothing) and menu again, from Enter to the complete main menu (<= 2.5 kB);
#  5,000      a handed-back program's exit to the complete main menu, in a directory of
#             5,000 files beside a small one, each served by one resident launcher (<= 1.2x);
#  start      zoliv's start to its complete first frame beside dialog's (<= 0.8x).
# Usage: bench/targets.sh [build-dir] [runs] [idle-seconds]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC/bench/common.sh"
bench_build "${1:-$SRC/build-bench}" zoliv zolmenu
RUNS=${2:-15}
IDLE=${3:-60}
DIALOG=$(type -P dialog) || { echo "dialog is not installed (apt-get install dialog)" >&2; exit 1; }
LESS_BIN=$(type -P less) || { echo "less is not installed (apt-get install less)" >&2; exit 1; }
DATE=$(type -P date)

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ITEMS=("Probe program" "Quiet program" "Calendar of this month" "Edit a note" "Read the guide"
       "Mail reader" "Disk space" "Shell prompt")
mkdir "$T/small" "$T/large"
# C: is the host's root: the date program's host path in DOS form.
bench_menu "Main Menu" "${ITEMS[@]}" -- "RUN C:${DATE//\//\\} +PROBE!" \
  "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" \
  "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" | bench_menus "$T/small"
cp "$T/small/zoliv.vrf" "$T/small/ZOLIV.HLP" "$T/large/"
(cd "$T/large" && for i in $(seq 5000); do : >"file$i.txt"; done)
for i in $(seq 200); do echo "Line $i of a file for less"; done >"$T/lines.txt"
sleep 3  # directories just written are read anew each time, as any still changing would be

exec timeout -s INT -k 10 $((IDLE + 120 + RUNS * 20)) python3 - "$B/zoliv" "$DIALOG" "$LESS_BIN" \
  "$T" "$RUNS" "$IDLE" "$SRC/bench" "${ITEMS[@]}" <<'PY'
import os, re, statistics, sys, time
zoliv, dialog, less, home = sys.argv[1:5]
runs, idle, here = int(sys.argv[5]), float(sys.argv[6]), sys.argv[7]
items = sys.argv[8:]
sys.path.insert(0, here)
from ptyterm import (COLS, ROWS, Screen, Session, cpu_ns, header, processes, report, shows,
                     times_scheduled)

QUIET = 0.030
MENUS = dict(ZOLPC_COLORS="16")
main_menu = shows(*items, "Help")
small, large = os.path.join(home, "small"), os.path.join(home, "large")


# --- the minimal encoding of a screen ------------------------------------------------------

def visual(cell):
    """What a cell shows: a blank shows its background only."""
    ch, (fg, bg, flags) = cell
    if flags & 2:
        fg, bg = bg or "39", fg or "49"
    if ch == " " and not flags & 4:
        return (" ", None, bg, 0)
    return (ch, fg, bg, flags & ~2)


def sgr(cur, want, blank):
    """The shortest SGR that takes the current (fg, bg, flags) to what a cell needs."""
    params = []
    fg, bg, flags = cur
    _, wfg, wbg, wflags = want
    if not blank:
        if (flags & 1) != (wflags & 1):
            params.append("1" if wflags & 1 else "22")
        if (flags & 4) != (wflags & 4):
            params.append("4" if wflags & 4 else "24")
        if wfg != fg:
            params.append(wfg or "39")
            fg = wfg
        flags = wflags
    if wbg != bg:
        params.append(wbg or "49")
        bg = wbg
    return (f"\x1b[{';'.join(params)}m" if params else ""), (fg, bg, flags)


def move(r0, c0, r, c):
    if (r0, c0) == (r, c):
        return ""
    options = [f"\x1b[{r + 1}H" if c == 0 else f"\x1b[{r + 1};{c + 1}H"]
    if r == r0 and c > c0:
        options.append("\x1b[C" if c == c0 + 1 else f"\x1b[{c - c0}C")
    if c == 0 and r > r0:
        options.append("\r" + "\n" * (r - r0))
    return min(options, key=len)


def minimal_bytes(screen, ech=True):
    cells = [[visual(c) for c in row] for row in screen.cells]
    bgs = [v[2] for row in cells for v in row if v[0] == " "]
    clear_bg = max(set(bgs), key=bgs.count) if bgs else None
    cleared = (" ", None, clear_bg, 0)
    out = []
    cur = (None, clear_bg, 0)
    out.append((f"\x1b[{clear_bg}m" if clear_bg else "") + "\x1b[H\x1b[2J")
    r0 = c0 = 0
    for r in range(ROWS):
        row = cells[r]
        c = 0
        while c < COLS:
            if row[c] == cleared:
                c += 1
                continue
            v = row[c]
            blank = v[0] == " "
            if blank:
                # A run of blanks in one background: spelt, erased in place, or erased to
                # the end of the row.
                e = c
                while e < COLS and row[e] == v:
                    e += 1
                code, after = sgr(cur, v, True)
                # Spelling the blanks from the cursor's place where the gap is short.
                gap = move(r0, c0, r, c)
                if e == COLS:
                    pieces = [gap + code + "\x1b[K", gap + code + " " * (e - c)]
                    cols_after = [c, e]
                else:
                    pieces = [gap + code + " " * (e - c),
                              gap + code + f"\x1b[{e - c}X" + move(r, c, r, e) if ech else ""]
                    cols_after = [e, e]
                k = min((i for i in range(len(pieces)) if pieces[i]), key=lambda i: len(pieces[i].encode()))
                out.append(pieces[k])
                cur, r0, c0 = after, r, cols_after[k]
                c = e
                continue
            # Spell the cleared gap behind the cursor where that is shorter than a move.
            gap = move(r0, c0, r, c)
            if r == r0 and c > c0 and all(x == cleared for x in row[c0:c]):
                code, _ = sgr(cur, cleared, True)
                if len(code) + (c - c0) < len(gap):
                    gap = code + " " * (c - c0)
                    cur = (cur[0], clear_bg, cur[2])
            code, cur = sgr(cur, v, False)
            out.append(gap + code + v[0])
            r0, c0 = r, c + 1  # COLS: the cursor waits at the last column
            c += 1
    text = "".join(out).encode()
    # The encoding must make the same screen, cell by cell, on a terminal that erases in the
    # current background.
    check = Screen()
    check.feed(text)
    if [[visual(c) for c in row] for row in check.cells] != cells:
        raise SystemExit("the minimal encoding does not make the screen it encodes")
    return len(text)


MODES = re.compile(rb"\x1b\[\?[0-9;]*[hl]")


# --- the runs ------------------------------------------------------------------------------

def first_frame():
    s = Session([zoliv], cwd=small, **MENUS)
    done = s.wait(main_menu, "first menu frame", QUIET)
    start = done - s.start
    frame = bytes(s.out)
    modes = sum(len(m) for m in MODES.findall(frame))
    return s, start, len(frame), minimal_bytes(s.screen) + modes, minimal_bytes(s.screen, False) + modes


MENU_TEXTS = [t.encode() for t in items] + [b"Help"]


def handback_bytes(s):
    """The bar to the quiet program, then Enter: the launcher runs it and the menus come back."""
    s.arrow(b"B")
    s.drain(QUIET)
    _, mark = s.key(b"\r")
    _, n = s.frame(mark, MENU_TEXTS, "menu after the hand-back")
    s.arrow(b"A")
    s.drain(QUIET)
    return n


def exit_to_menus(s):
    """The probe's exit (its last deed is to write its word) to the complete menus."""
    _, mark = s.key(b"\r")
    exited, after = s.probe_exit(mark)
    done, _ = s.frame(after, MENU_TEXTS, "menu after the probe")
    return done - exited


def dialog_start():
    argv = [dialog, "--no-tags", "--menu", "Main Menu", "0", "0", "8"]
    for n, i in enumerate(items, 1):
        argv += [str(n), i]
    s = Session(argv)
    done = s.wait(shows(*items, "Cancel"), "dialog's menu", QUIET)
    return s, done - s.start


ours_start, dialog_starts, frame_bytes, minimal, minimal_el, cycle_bytes = [], [], [], [], [], []
for _ in range(runs):
    s, t, n, m, m_el = first_frame()
    ours_start.append(t)
    frame_bytes.append(n)
    minimal.append(m)
    minimal_el.append(m_el)
    cycle_bytes.append(handback_bytes(s))
    s.end(b"\x1b")
    d, t = dialog_start()
    dialog_starts.append(t)
    d.end(b"\x1b")

# One resident launcher for each directory, cycles taking turns.
sessions = {}
for name, where in (("small", small), ("large", large)):
    sessions[name] = Session([zoliv], cwd=where, **MENUS)
    sessions[name].wait(main_menu, "first menu frame", QUIET)
cycles = {"small": [], "large": []}
for _ in range(runs + 1):
    for name, s in sessions.items():
        cycles[name].append(exit_to_menus(s))
for name in cycles:
    cycles[name] = cycles[name][1:]  # the first cycle reads the directory

# All three idle at once: the menus, dialog, less.
idlers = {"zoliv": sessions["small"]}
argv = [dialog, "--no-tags", "--menu", "Main Menu", "0", "0", "8"]
for n, i in enumerate(items, 1):
    argv += [str(n), i]
idlers["dialog"] = Session(argv)
idlers["dialog"].wait(shows("Cancel"), "dialog's menu", QUIET)
idlers["less"] = Session([less, os.path.join(home, "lines.txt")], LESSHISTFILE="-")
idlers["less"].wait(shows("Line 1 of"), "less's screen", QUIET)


WINDOWS = 15
window = idle / WINDOWS
wakeups = {k: [] for k in idlers}
cpu = {k: [] for k in idlers}
# The limit holds over the whole time: a window of 4 s sees 4 or 5 ticks of a clock that ticks
# once a second, so a window's figure alone says little.
first = {k: times_scheduled(processes(s)) for k, s in idlers.items()}
idle_start = time.perf_counter()
for _ in range(WINDOWS):
    before = {k: (cpu_ns(processes(s)), times_scheduled(processes(s))) for k, s in idlers.items()}
    t0 = time.perf_counter()
    end = t0 + window
    while (left := end - time.perf_counter()) > 0:  # the clock's output is read as it comes
        for s in idlers.values():
            s.read(0)
        time.sleep(min(left, 0.05))
    dt = time.perf_counter() - t0
    for k, s in idlers.items():
        c, w = cpu_ns(processes(s)), times_scheduled(processes(s))
        wakeups[k].append((w - before[k][1]) / dt)
        cpu[k].append((c - before[k][0]) / 1e9 / dt * 100)
overall = {k: (times_scheduled(processes(s)) - first[k]) / (time.perf_counter() - idle_start)
           for k, s in idlers.items()}
for s in sessions.values():
    s.end(b"\x1b")
idlers["dialog"].end(b"\x1b")
idlers["less"].end(b"q")

med = statistics.median
header(runs, "peer")
report(f"idle wake-ups a second ({idle:.0f} s)", "1/s", wakeups["zoliv"], "dialog", wakeups["dialog"],
       f"<= 1.2/s over {idle:.0f} s: {overall['zoliv']:.2f}", overall["zoliv"] <= 1.2)
report("  the same beside less", "1/s", wakeups["zoliv"], "less", wakeups["less"],
       f"<= 1.2/s over {idle:.0f} s: {overall['zoliv']:.2f}", overall["zoliv"] <= 1.2)
report(f"idle CPU, share of one core ({idle:.0f} s)", "%", cpu["zoliv"], "dialog", cpu["dialog"],
       "<= 0.05 %", med(cpu["zoliv"]) <= 0.05)
report("  the same beside less", "%", cpu["zoliv"], "less", cpu["less"], "<= 0.05 %",
       med(cpu["zoliv"]) <= 0.05)
report("first frame, 16 colours", "bytes", frame_bytes, "minimal", minimal,
       "<= 1.15x the minimal encoding", med(frame_bytes) <= 1.15 * med(minimal))
report("  the same, erasing by EL and ED only", "bytes", frame_bytes, "minimal", minimal_el,
       "<= 1.15x that encoding", med(frame_bytes) <= 1.15 * med(minimal_el))
report("one hand-back cycle", "bytes", cycle_bytes, "limit", [2500] * runs, "<= 2.5 kB",
       med(cycle_bytes) <= 2500)
report("exit to menus, 5,000 files", "ms", [v * 1000 for v in cycles["large"]], "small dir",
       [v * 1000 for v in cycles["small"]], "<= 1.2x the small directory",
       med(cycles["large"]) <= 1.2 * med(cycles["small"]))
report("start to the first frame", "ms", [v * 1000 for v in ours_start], "dialog",
       [v * 1000 for v in dialog_starts], "<= 0.8x dialog", med(ours_start) <= 0.8 * med(dialog_starts))
print(f"(idle: {WINDOWS} windows of {window:.1f} s, all three idle at once; wake-ups are the times "
      f"the processes were scheduled in, from /proc/PID/schedstat)")
PY
