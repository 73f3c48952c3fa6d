#!/bin/bash
# Type-ahead: 1,001 Down keys (as xterm sends them) arrive in one read, as a paste or a held
# key on a slow link brings them; the time from the write to the last byte that changed the
# screen (the title clock's row left out), for the menus (80x25 pty, TERM=xterm, the main
# menu of eight items) beside dialog --menu with the same items, in the same run (bench/
# ptyterm.py). Each final screen is checked against the one the same keys make typed one at a
# time, each answered before the next. Then, where strace is installed, one more burst with
# strace on the menu program: the system calls it made for the keys, a key (the target is
# none while keys wait: reading the keyboard then takes them from the PC's queues).
# Target: <= 1 ms for the 1,001 keys.
# Usage: bench/typeahead.sh [build-dir] [runs] [keys]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
source "$SRC/bench/common.sh"
bench_build "${1:-$SRC/build-bench}" zoliv zolmenu
RUNS=${2:-15}
KEYS=${3:-1001}
DIALOG=$(type -P dialog) || { echo "dialog is not installed (apt-get install dialog)" >&2; exit 1; }
STRACE=$(type -P strace || true)

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ITEMS=("Tools submenu" "Probe program" "Calendar of this month" "Edit a note" "Read the guide"
       "Mail reader" "Disk space" "Shell prompt")
bench_menu "Main Menu" "${ITEMS[@]}" -- "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" \
  "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" "RUN C:\BIN\TRUE" |
  bench_menus "$T"

exec timeout -s INT -k 10 $((120 + RUNS * 10)) python3 - "$B/zoliv" "$DIALOG" "$T" "$RUNS" "$KEYS" \
  "$SRC/bench" "$STRACE" "${ITEMS[@]}" <<'PY'
import os, signal, subprocess, sys, time
zoliv, dialog, home = sys.argv[1:4]
runs, keys, here, strace = int(sys.argv[4]), int(sys.argv[5]), sys.argv[6], sys.argv[7]
items = sys.argv[8:]
sys.path.insert(0, here)
from ptyterm import Session, header, processes, report, shows

QUIET = 0.030


def zol():
    s = Session([zoliv], cwd=home, ZOLPC_COLORS="16")
    s.ignored = {0}  # the title clock
    s.wait(shows(*items, "Help"), "main menu", QUIET)
    return s


def dia():
    argv = [dialog, "--no-tags", "--menu", "Main Menu", "0", "0", "8"]
    for n, i in enumerate(items, 1):
        argv += [str(n), i]
    s = Session(argv)
    s.wait(shows(*items, "Cancel"), "dialog's menu", QUIET)
    return s


def down(s):
    out = bytes(s.out)
    return (b"\x1bO" if out.rfind(b"\x1b[?1h") > out.rfind(b"\x1b[?1l") else b"\x1b[") + b"B"


def expected(start, end_keys):
    """The screen after the keys, typed one at a time, each answered before the next: the bar
    goes round (or stops at the end), so the screens repeat after a few."""
    s = start()
    seen = [s.counted()]
    while True:
        before = s.counted()
        s.key(down(s))
        deadline = time.perf_counter() + 2
        while s.counted() == before and time.perf_counter() < deadline:
            s.read(0.05)
        s.drain(QUIET)
        now = s.counted()
        if now == seen[0]:  # round again
            want = seen[keys % len(seen)]
            break
        if now == seen[-1]:  # stopped at the end
            want = now
            break
        seen.append(now)
    s.end(end_keys)
    return want


def burst(s, want):
    """All the keys in one write; the time until the last byte that changed the screen, once
    it shows what the keys make."""
    sent, _ = s.key(down(s) * keys)
    deadline = sent + 10
    while s.counted() != want:
        if time.perf_counter() > deadline or s.eof:
            raise SystemExit(f"{s.argv[0]}: the screen after the burst is not the one the keys "
                             f"make typed one at a time:\n{s.screen.text()}")
        s.read(0.1)
    s.drain(QUIET)
    return s.changed - sent


def run(start, want, end_keys):
    s = start()
    t = burst(s, want)
    s.end(end_keys)
    return t


want_zol, want_dia = expected(zol, b"\x1b"), expected(dia, b"\x1b")
ours, theirs = [], []
for _ in range(runs):
    ours.append(run(zol, want_zol, b"\x1b") * 1000)
    theirs.append(run(dia, want_dia, b"\x1b") * 1000)

calls = None
if strace:
    s = zol()
    menu = [p for p in processes(s) if p != s.pid]
    log = os.path.join(home, "strace.txt")
    tracer = subprocess.Popen([strace, "-c", "-f", "-o", log, "-p", str(menu[0])],
                              stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    s.drain(QUIET)
    burst(s, want_zol)
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    s.end(b"\x1b")
    calls = {}
    for line in open(log):
        f = line.split()
        if len(f) >= 5 and f[0][0].isdigit() and f[-1] != "total":
            calls[f[-1]] = int(f[3])

header(runs, "dialog")
report(f"{keys:,} Down keys in one read, to the screen", "ms", ours, "dialog", theirs, "<= 1 ms",
       sorted(ours)[len(ours) // 2] <= 1.0)
if calls is not None:
    total = sum(calls.values())
    print(f"system calls of the menu program for the burst: {total} ({total / keys:.3f} a key): "
          + ", ".join(f"{k} {v}" for k, v in sorted(calls.items(), key=lambda kv: -kv[1])))
PY
