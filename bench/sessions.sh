#!/bin/bash
# N menu shells on one machine, as N accounts logged in would have them: N launchers, each on
# a pseudo-terminal of its own (80x25, TERM=xterm) in the demo directory. Once every screen
# shows the main menu, for 30 s of idling (the title clock running): the CPU time of all
# launchers and menu programs together, as a share of one core (from /proc/PID/schedstat),
# and their proportional memory (Pss of /proc/PID/smaps_rollup) summed, per session. Then,
# one session after another, a Down key and the time until the last byte of the moved bar
# (only the cells the key changes count: the title clock's row, which may redraw meanwhile,
# is left out).
# Targets at N = 300: idle CPU <= 5 % of one core, Pss <= 1.5 MB a session, the slowest
# answer <= 20 ms. Every session is ended (ESC, then SIGKILL to its process group for what
# is left) however the run ends; the whole run is bounded by a deadline.
# Usage: bench/sessions.sh [N] [build-dir] [seconds]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
N=${1:-300}
source "$SRC/bench/common.sh"
bench_build "${2:-$SRC/build-bench}" zoliv zolmenu
IDLE=${3:-30}
# The whole run, start-up and the end of every session included, within this many seconds.
DEADLINE=$((IDLE + 120 + N / 2))
exec timeout -s INT -k 15 "$DEADLINE" python3 - "$B/zoliv" "$SRC/demo" "$N" "$IDLE" "$SRC/bench" <<'PY'
import os, selectors, signal, statistics, sys, time

zoliv, demo, n, idle, here = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
sys.path.insert(0, here)
from ptyterm import Session, cpu_ns, load_line, processes, pss_kb, shows

QUIET = 0.015  # an answer ends at its last byte before this much silence


sessions = []
sel = selectors.DefaultSelector()


def pump(seconds):
    """Reads every session's output for a while, so that none blocks on a full terminal."""
    end = time.perf_counter() + seconds
    while (left := end - time.perf_counter()) > 0:
        for key, _ in sel.select(left):
            s = key.data
            s.read(0)
            if s.eof:
                sel.unregister(s.fd)


main_menu = shows("Main Menu", "Shell prompt")


load_before = load_line()
started = time.perf_counter()
try:
    for _ in range(n):
        s = Session([zoliv], cwd=demo)
        s.ignored = {0}  # the title clock's row: its second is no answer to a key
        sessions.append(s)
        sel.register(s.fd, selectors.EVENT_READ, s)
        pump(0)
    while not all(main_menu(s.screen) for s in sessions):
        if time.perf_counter() - started > 60 + n / 5:
            down = sum(not main_menu(s.screen) for s in sessions)
            raise SystemExit(f"{down} of {n} sessions show no main menu")
        pump(0.1)
    up = time.perf_counter() - started
    pump(1.0)  # the last starts settle

    pids = [p for s in sessions for p in processes(s)]
    cpu0, t0 = cpu_ns(pids), time.perf_counter()
    pump(idle)
    cpu1, t1 = cpu_ns(pids), time.perf_counter()
    pss = pss_kb(pids)
    cpu_share = (cpu1 - cpu0) / 1e9 / (t1 - t0)

    answers = []
    for s in sessions:
        pump(0)
        before = s.counted()
        sent, _ = s.arrow(b"B")
        deadline = sent + 2.0
        while s.counted() == before and time.perf_counter() < deadline:
            s.read(deadline - time.perf_counter())
        s.drain(QUIET)
        answers.append(s.changed - sent if s.counted() != before else float("inf"))
finally:
    for s in sessions:
        try:
            os.write(s.fd, b"\x1b")  # ESC in the main menu ends the launcher
        except OSError:
            pass
    end = time.perf_counter() + 5
    for s in sessions:
        while not s.eof and time.perf_counter() < end:
            s.read(0.05)
        try:
            os.killpg(s.pid, signal.SIGKILL)  # whatever is left of the session
        except (ProcessLookupError, PermissionError):
            pass
        os.close(s.fd)
        os.waitpid(s.pid, 0)

mb = pss / 1024 / n
slowest = max(answers)
print(f"{n} sessions of zoliv in {demo}, each on its own 80x25 pty; all menus up after {up:.1f} s")
print(f"{load_before} before, {load_line()} after")
print(f"idle CPU of all over {t1 - t0:.0f} s   {cpu_share * 100:7.2f} % of one core"
      f"   ({cpu_share * 100 / n:.4f} % a session)   target <= 5 %: "
      f"{'met' if cpu_share <= 0.05 else 'MISSED'} ({cpu_share / 0.05:.2f}x the limit)")
print(f"Pss summed                    {pss / 1024:7.1f} MB   ({mb:.2f} MB a session)"
      f"   target <= 1.5 MB a session: {'met' if mb <= 1.5 else 'MISSED'} ({mb / 1.5:.2f}x the limit)")
a = sorted(answers)
print(f"Down key to the moved bar      min {a[0] * 1000:.2f} / median {statistics.median(a) * 1000:.2f}"
      f" / 99th {a[int(len(a) * 0.99) - 1 if len(a) > 1 else 0] * 1000:.2f} / max {slowest * 1000:.2f} ms"
      f"   target slowest <= 20 ms: {'met' if slowest <= 0.020 else 'MISSED'} ({slowest / 0.020:.2f}x the limit)")
PY
