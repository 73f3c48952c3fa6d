#!/bin/bash
# The menus as whole processes in a pseudo-terminal (80x25, TERM=xterm, UTF-8), beside
# dialog --menu with the same eight items in the same run. The pty shows every byte a program
# writes with the time it came, which a multiplexer's screen cannot. Measured:
#  start      zoliv's start (the menu program needs the launcher's hand-off block, so the whole
#             chain: launcher, menu program, resource file, first frame) to the complete main
#             menu; dialog's start to its complete menu;
#  hand-back  a handed-back program's exit to the complete main menu again (launcher restart
#             of the menu program, resource file load, first frame); the program is date,
#             whose last deed is to write the time of day, to the nanosecond, on the terminal;
#  ESC        ESC in a submenu to the changed screen (dialog: ESC in its menu to its exit),
#             as the terminal sends it, and with ESCDELAY=0;
#  bar bytes  the bytes written to move the bar one item down in the main menu, with
#             ZOLPC_COLORS=16 for the menus.
# A frame is complete at the last byte written before the output stays quiet for 30 ms, once
# every text the frame must hold has been written: the eight item texts and the status line's
# "Help" (dialog: its "Cancel" button), the submenu's items after Enter. Medians of the runs,
# which take turns; the start figures hold the start of a process here, which the last line
# gives (printf's, to its first byte). A loaded machine slows every start.
# Usage: bench/menu_speed.sh [build-dir] [runs]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=$(realpath -m "${1:-$SRC/build-bench}")  # the programs run in a directory of their own
RUNS=${2:-15}
if [[ -f $B/CMakeCache.txt ]] && grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt"; then
  echo "$B is a sanitizer build; the programs are measured as shipped" >&2
  exit 2
fi
if [[ ! -x $B/zoliv || ! -x $B/zolmenu ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
  ninja -C "$B" -j6 zoliv zolmenu >/dev/null
fi
DIALOG=$(type -P dialog || true)
[[ -n $DIALOG ]] || echo "dialog is not installed (apt-get install dialog): its half is skipped" >&2
PRINTF=$(type -P printf)
DATE=$(type -P date)

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ln -s "$B/zolmenu" "$T/zolmenu"
crlf() { sed 's/$/\r/' >"$1"; }
ITEMS=("Tools submenu" "Probe program" "Calendar of this month" "Edit a note" "Read the guide"
       "Mail reader" "Disk space" "Shell prompt")
{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  for i in "${ITEMS[@]}"; do echo "\"$i\""; done
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  echo '"MENU Tools"'
  # C: is the host's root: the host path in DOS form.
  echo "\"RUN C:${DATE//\//\\} +PROBE%s%N\""
  for _ in 3 4 5 6 7 8; do echo '"WAIT C:\BIN\TRUE"'; done
  echo 'MENU_END'
  echo 'MENU "Tools.text"'
  for i in Alpha Bravo Charlie Delta Echo; do echo "\"$i tool\""; done
  echo 'MENU_END'
  echo 'MENU "Tools.info"'
  for _ in 1 2 3 4 5; do echo '"WAIT C:\BIN\TRUE"'; done
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$T/zoliv.vrf"
printf '%s\n' '/P:"Main Menu",1' 'The main menu of the benchmark.' '<EOP>' | crlf "$T/ZOLIV.HLP"

python3 - "$B/zoliv" "$DIALOG" "$PRINTF" "$T" "$RUNS" "${ITEMS[@]}" <<'PY'
import fcntl, os, re, select, statistics, struct, sys, termios, time

zoliv, dialog, printf, home, runs = sys.argv[1:5] + [int(sys.argv[5])]
items = sys.argv[6:]
os.chdir(home)
QUIET = 0.030   # a frame ends at its last byte before this much silence
LIMIT = 10.0    # seconds a step may take before the run is given up
# The programs' own settings are the benchmark's; the rest of the environment is kept.
ENV = {k: v for k, v in os.environ.items()
       if not k.startswith("ZOLPC_") and k not in ("ZOL", "MONO", "BW", "HIREZ", "ESCDELAY", "TMUX",
                                                   "STY", "COLUMNS", "LINES", "LC_ALL", "COLORTERM",
                                                   "DIALOGRC")}
ENV.update(TERM="xterm", LANG="C.UTF-8", ZOLPC_COLORS="16")
MENU_TEXTS = [i.encode() for i in items] + [b"Help"]
DIALOG_TEXTS = [i.encode() for i in items] + [b"Cancel"]
SUBMENU_TEXTS = [f"{w} tool".encode() for w in ("Alpha", "Bravo", "Charlie", "Delta", "Echo")]


class Session:
    """A program on the slave side of a new pty; its output, and when the last of it came."""

    def __init__(self, argv, **env):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        name = os.ttyname(slave)
        os.close(slave)
        # posix_spawn (vfork and exec) costs less than a fork of this interpreter; the new
        # session's first terminal opened becomes its controlling terminal.
        self.start = time.perf_counter()
        self.pid = os.posix_spawn(argv[0], argv, dict(ENV, **env), setsid=True, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0), (os.POSIX_SPAWN_DUP2, 0, 1),
            (os.POSIX_SPAWN_DUP2, 0, 2), (os.POSIX_SPAWN_CLOSE, master)])
        # A mark is a place in the output.
        self.fd, self.out, self.last, self.eof = master, bytearray(), None, False

    def read(self, timeout):
        if self.eof or not select.select([self.fd], [], [], max(timeout, 0))[0]:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the last writer of the terminal has gone
            data = b""
        if not data:
            self.eof = True
            return False
        self.last = time.perf_counter()
        self.out += data
        return True

    def since(self, mark):
        return bytes(self.out[mark:])

    def shown(self, mark):
        # The characters written, without control sequences and blanks: a highlighted
        # letter or a blank skipped by a cursor move does not hide a text.
        return re.sub(rb"\x1b(\[[0-?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[@-_])|[\x00- ]", b"",
                      self.since(mark))

    def frame(self, mark, texts, what, quiet=True):
        """Waits for every text after the mark, then for the quiet; the time the frame's
        last byte came and the bytes written since the mark."""
        deadline = time.perf_counter() + LIMIT
        while not all(t.replace(b" ", b"") in self.shown(mark) for t in texts) \
                or len(self.out) == mark:
            if time.perf_counter() > deadline or (self.eof and not self.read(0)):
                raise SystemExit(f"no complete {what} (got {self.since(mark)[-300:]!r})")
            self.read(deadline - time.perf_counter())
        while quiet and self.read(QUIET):
            pass
        return self.last, len(self.out) - mark

    def key(self, data):
        """Types data; the time it went and the mark of the output that follows."""
        mark, sent = len(self.out), time.perf_counter()
        os.write(self.fd, data)
        return sent, mark

    def arrow(self, final):
        # A cursor key as xterm sends it: SS3 once the program asked for application mode.
        out = self.since(0)
        return self.key((b"\x1bO" if out.rfind(b"\x1b[?1h") > out.rfind(b"\x1b[?1l") else b"\x1b[") + final)

    def end(self):
        deadline = time.perf_counter() + LIMIT
        while not self.eof and time.perf_counter() < deadline:
            self.read(0.1)
        os.close(self.fd)
        if not self.eof:
            os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        if not self.eof:
            raise SystemExit("the program did not end")


def menus(**env):
    """One run of zoliv: start, bar bytes, hand-back, ESC in the submenu."""
    r = {}
    s = Session([zoliv], **env)
    done, _ = s.frame(0, MENU_TEXTS, "first menu frame")
    r["start"] = done - s.start
    _, mark = s.arrow(b"B")                  # the bar from the submenu item to the probe
    _, r["bytes"] = s.frame(mark, [], "bar move")
    _, mark = s.key(b"\r")                   # the probe runs and ends, the menus come back
    s.frame(mark, [b"PROBE"], "probe's word", quiet=False)
    while not (stamp := re.search(rb"PROBE(\d+)\D", s.since(mark))):
        if not s.read(LIMIT):
            raise SystemExit("the probe wrote no time of day")
    # The probe's clock is the real time: taken to this one's by the difference now.
    exited = int(stamp[1]) / 1e9 - (time.time() - time.perf_counter())
    done, _ = s.frame(mark + stamp.end(), MENU_TEXTS, "menu frame after the hand-back")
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
    sent, mark = s.key(b"\x1b")
    done, _ = s.frame(mark, [], "dialog's end after ESC")
    r["esc"] = done - sent
    s.end()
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
