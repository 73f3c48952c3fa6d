"""What the benchmarks share: programs on pseudo-terminals read directly, with the time each
chunk of output came, and a screen of 80x25 cells that the output is played onto, so that a
figure can be the time of the last byte that changed the screen, checked cell by cell.

The screen knows what the measured programs (zoliv, dialog, less) send on an xterm: cursor
moves, erasing (in the current background, as xterm does), SGR in 16, 256 and 24-bit
colours, repeating, scrolling and the alternate screen; other sequences are taken in and
ignored."""

import bisect, fcntl, os, re, select, statistics, struct, termios, time

ROWS, COLS = 25, 80
LIMIT = 10.0  # seconds any one step may take before the run is given up
QUIET = 0.030  # a frame ends at its last byte before this much silence

# The programs' own settings are the benchmark's, and the terminal is an xterm (not the one
# the benchmark was started in); the rest of the environment is kept.
ENV = {k: v for k, v in os.environ.items()
       if not k.startswith("ZOLPC_") and k not in (
           "ZOL", "MONO", "BW", "HIREZ", "ESCDELAY", "TMUX", "STY", "COLUMNS", "LINES",
           "LC_ALL", "COLORTERM", "DIALOGRC", "LESS", "LESSOPEN", "LESSCLOSE",
           "KITTY_WINDOW_ID", "KONSOLE_VERSION", "VTE_VERSION")}
ENV.update(TERM="xterm", LANG="C.UTF-8")

BLANK_ATTR = (None, None, 0)  # fg, bg, flags (1 bold, 2 reverse, 4 underline, 8 other)


class Screen:
    """Cells of (character, (fg, bg, flags)); colours are SGR parameter strings or None."""

    def __init__(self):
        self.main = self._blank_grid(BLANK_ATTR)
        self.cells = self.main
        self.row = self.col = 0
        self.attr = BLANK_ATTR
        self.top, self.bottom = 0, ROWS - 1
        self.pending = b""
        self.last_char = " "
        self.saved = (0, 0, BLANK_ATTR)

    @staticmethod
    def _blank_grid(attr):
        return [[(" ", attr) for _ in range(COLS)] for _ in range(ROWS)]

    def snapshot(self):
        return tuple(tuple(r) for r in self.cells)

    def text(self):
        return "\n".join("".join(c for c, _ in r).rstrip() for r in self.cells)

    def row_text(self, r):
        return "".join(c for c, _ in self.cells[r])

    def _erase_attr(self):
        fg, bg, _ = self.attr
        return (None, bg, 0)  # erasing keeps the background only

    def _put(self, ch):
        if self.col >= COLS:
            self.col = 0
            self._linefeed()
        self.cells[self.row][self.col] = (ch, self.attr)
        self.col += 1
        self.last_char = ch

    def _linefeed(self):
        if self.row == self.bottom:
            self._scroll_up(self.top, self.bottom, 1)
        elif self.row < ROWS - 1:
            self.row += 1

    def _scroll_up(self, top, bottom, n):
        for _ in range(n):
            del self.cells[top]
            self.cells.insert(bottom, [(" ", self._erase_attr()) for _ in range(COLS)])

    def _scroll_down(self, top, bottom, n):
        for _ in range(n):
            del self.cells[bottom]
            self.cells.insert(top, [(" ", self._erase_attr()) for _ in range(COLS)])

    def _sgr(self, params):
        fg, bg, flags = self.attr
        ps = [p for p in params.split(";")] if params else ["0"]
        i = 0
        while i < len(ps):
            p = int(ps[i] or 0)
            if p == 0:
                fg, bg, flags = None, None, 0
            elif p in (1, 7, 4):
                flags |= {1: 1, 7: 2, 4: 4}[p]
            elif p in (22, 27, 24):
                flags &= ~{22: 1, 27: 2, 24: 4}[p]
            elif 30 <= p <= 37 or 90 <= p <= 97:
                fg = str(p)
            elif 40 <= p <= 47 or 100 <= p <= 107:
                bg = str(p)
            elif p == 39:
                fg = None
            elif p == 49:
                bg = None
            elif p in (38, 48) and i + 1 < len(ps):
                n = 3 if ps[i + 1] == "5" else 5
                value = ";".join(ps[i:i + n])
                i += n - 1
                if p == 38:
                    fg = value
                else:
                    bg = value
            i += 1
        self.attr = (fg, bg, flags)

    def _csi(self, private, params, final):
        nums = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []
        n = nums[0] if nums and nums[0] else 1
        if private:
            if final in "hl" and "1049" in params.split(";"):
                if final == "h":
                    self.saved = (self.row, self.col, self.attr)
                    self.cells = self._blank_grid(BLANK_ATTR)
                else:
                    self.cells = self.main
                    self.row, self.col, self.attr = self.saved
            return
        if final == "m":
            self._sgr(params)
        elif final in "Hf":
            self.row = min(max((nums[0] if nums and nums[0] else 1) - 1, 0), ROWS - 1)
            self.col = min(max((nums[1] if len(nums) > 1 and nums[1] else 1) - 1, 0), COLS - 1)
        elif final == "A":
            self.row = max(self.row - n, 0)
        elif final in "Be":
            self.row = min(self.row + n, ROWS - 1)
        elif final in "Ca":
            self.col = min(self.col + n, COLS - 1)
        elif final == "D":
            self.col = max(min(self.col, COLS - 1) - n, 0)
        elif final == "G" or final == "`":
            self.col = min(n - 1, COLS - 1)
        elif final == "d":
            self.row = min(n - 1, ROWS - 1)
        elif final == "J":
            mode = nums[0] if nums else 0
            blank = (" ", self._erase_attr())
            rows = {0: range(self.row + 1, ROWS), 1: range(0, self.row), 2: range(ROWS),
                    3: range(0)}.get(mode, range(0))
            for r in rows:
                self.cells[r] = [blank] * COLS
            if mode == 0:
                self.cells[self.row][self.col:] = [blank] * (COLS - min(self.col, COLS))
            elif mode == 1:
                self.cells[self.row][:self.col + 1] = [blank] * min(self.col + 1, COLS)
        elif final == "K":
            mode = nums[0] if nums else 0
            blank = (" ", self._erase_attr())
            c = min(self.col, COLS)
            if mode == 0:
                self.cells[self.row][c:] = [blank] * (COLS - c)
            elif mode == 1:
                self.cells[self.row][:c + 1] = [blank] * min(c + 1, COLS)
            else:
                self.cells[self.row] = [blank] * COLS
        elif final == "X":
            c = min(self.col, COLS)
            end = min(c + n, COLS)
            self.cells[self.row][c:end] = [(" ", self._erase_attr())] * (end - c)
        elif final == "b":
            for _ in range(n):
                self._put(self.last_char)
        elif final == "r":
            self.top = (nums[0] if nums and nums[0] else 1) - 1
            self.bottom = (nums[1] if len(nums) > 1 and nums[1] else ROWS) - 1
            self.row = self.col = 0
        elif final == "L":
            self._scroll_down(self.row, self.bottom, n)
        elif final == "M":
            self._scroll_up(self.row, self.bottom, n)
        elif final == "S":
            self._scroll_up(self.top, self.bottom, n)
        elif final == "T":
            self._scroll_down(self.top, self.bottom, n)
        elif final == "P":
            line = self.cells[self.row]
            c = min(self.col, COLS)
            del line[c:c + n]
            line.extend([(" ", self._erase_attr())] * (COLS - len(line)))
        elif final == "@":
            line = self.cells[self.row]
            c = min(self.col, COLS)
            line[c:c] = [(" ", self._erase_attr())] * n
            del line[COLS:]

    SEQ = re.compile(rb"\x1b\[([?>=]?)([0-9;:]*)[ -/]*([@-~])|\x1b[()*+][0-9A-Za-z]|\x1b[78MDE=>c]"
                     rb"|\x1b\][^\x07\x1b]*(\x07|\x1b\\)|\x1bP[^\x1b]*\x1b\\")
    ACS = {"q": "─", "x": "│", "l": "┌", "k": "┐", "m": "└", "j": "┘", "t": "├", "u": "┤",
           "w": "┬", "v": "┴", "n": "┼", "a": "▒", "0": "█"}

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i, n = 0, len(data)
        acs = getattr(self, "acs", False)
        while i < n:
            b = data[i]
            if b == 0x1b:
                m = self.SEQ.match(data, i)
                if not m:
                    if n - i < 64:  # a sequence cut by the read: wait for its rest
                        self.pending = data[i:]
                        break
                    i += 1
                    continue
                seq = m.group(0)
                if seq.startswith(b"\x1b["):
                    self._csi(m.group(1).decode(), m.group(2).decode(), m.group(3).decode())
                elif seq in (b"\x1b(0",):
                    acs = True
                elif seq.startswith(b"\x1b(") :
                    acs = False
                elif seq == b"\x1bM":
                    if self.row == self.top:
                        self._scroll_down(self.top, self.bottom, 1)
                    else:
                        self.row = max(self.row - 1, 0)
                elif seq == b"\x1bD":
                    self._linefeed()
                elif seq == b"\x1bE":
                    self.col = 0
                    self._linefeed()
                elif seq == b"\x1b7":
                    self.saved = (self.row, self.col, self.attr)
                elif seq == b"\x1b8":
                    self.row, self.col, self.attr = self.saved
                elif seq == b"\x1bc":
                    self.__init__()
                i = m.end()
            elif b == 0x0d:
                self.col = 0
                i += 1
            elif b == 0x0a or b == 0x0b or b == 0x0c:
                self._linefeed()
                i += 1
            elif b == 0x08:
                self.col = max(min(self.col, COLS - 1) - 1, 0)
                i += 1
            elif b == 0x09:
                self.col = min((self.col // 8 + 1) * 8, COLS - 1)
                i += 1
            elif b == 0x0e:
                acs = True
                i += 1
            elif b == 0x0f:
                acs = False
                i += 1
            elif b < 0x20 or b == 0x7f:
                i += 1
            else:
                length = 1 if b < 0x80 else 2 if b >> 5 == 6 else 3 if b >> 4 == 14 else 4
                if i + length > n:
                    self.pending = data[i:]
                    break
                ch = data[i:i + length].decode("utf-8", "replace")
                self._put(self.ACS.get(ch, ch) if acs else ch)
                i += length
        self.acs = acs


class Session:
    """A program on the slave side of a new pty; its output as (time, bytes) chunks, and the
    screen they make."""

    def __init__(self, argv, cwd=None, **env):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        name = os.ttyname(slave)
        os.close(slave)
        self.start = time.perf_counter()
        old = os.getcwd()
        if cwd:
            os.chdir(cwd)
        try:
            # posix_spawn (vfork and exec) costs less than a fork of this interpreter; the new
            # session's first terminal opened becomes its controlling terminal.
            self.pid = os.posix_spawn(argv[0], argv, dict(ENV, **env), setsid=True, file_actions=[
                (os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0), (os.POSIX_SPAWN_DUP2, 0, 1),
                (os.POSIX_SPAWN_DUP2, 0, 2), (os.POSIX_SPAWN_CLOSE, master)])
        finally:
            os.chdir(old)
        self.argv, self.fd, self.out, self.eof = argv, master, bytearray(), False
        self.chunks = []            # (offset after the chunk, when it came), in order
        self.screen = Screen()
        self.changed = self.start   # when the last byte that changed the screen came
        self.last = self.start      # when the last byte came
        self.ignored = set()        # rows whose changes do not count (a running clock)
        self.ended = None           # when the terminal's last writer went

    def read(self, timeout):
        """Takes what has come within the timeout; False when nothing did."""
        if self.eof or not select.select([self.fd], [], [], max(timeout, 0))[0]:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the last writer of the terminal has gone
            data = b""
        now = time.perf_counter()
        if not data:
            self.eof, self.ended = True, now
            return False
        self.last = now
        self.out += data
        self.chunks.append((len(self.out), now))
        before = self.counted()
        self.screen.feed(data)
        if self.counted() != before:
            self.changed = now
        return True

    def counted(self):
        return tuple(r for i, r in enumerate(self.screen.snapshot()) if i not in self.ignored)

    def drain(self, quiet):
        while self.read(quiet):
            pass

    def wait(self, done, what, quiet=QUIET):
        """Waits until done(screen) holds, then until the output has been quiet for a while;
        the time of the last byte that changed the screen."""
        deadline = time.perf_counter() + LIMIT
        while not done(self.screen):
            if time.perf_counter() > deadline or self.eof:
                raise SystemExit(f"no {what} (screen:\n{self.screen.text()})")
            self.read(min(0.1, deadline - time.perf_counter()))
        self.drain(quiet)
        return self.changed

    def came(self, offset):
        """When the byte at the offset of the output came (this clock, as every time here)."""
        return self.chunks[bisect.bisect_right(self.chunks, (offset, float("inf")))][1]

    def probe_exit(self, mark, word=b"PROBE!"):
        """A handed-back probe writes the word as its last deed and ends: the time its word
        came (the time of its exit, on this clock), and the offset after the word."""
        self.frame(mark, [word], "probe's word", quiet=0)
        at = bytes(self.out).index(word, mark) + len(word)
        return self.came(at - 1), at

    def since(self, mark):
        return bytes(self.out[mark:])

    def shown(self, mark):
        """The characters written since the mark, without control sequences and blanks: a
        highlighted letter or a blank skipped by a cursor move does not hide a text."""
        return re.sub(rb"\x1b(\[[0-?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[@-_])|[\x00- ]", b"",
                      self.since(mark))

    def frame(self, mark, texts, what, quiet=QUIET):
        """Waits for output after the mark that writes every text, then for the quiet; the
        time of the last byte that changed the screen and the bytes written since the mark.
        The screen may still show an old frame with the same texts, which this tells apart."""
        deadline = time.perf_counter() + LIMIT
        while not all(t.replace(b" ", b"") in self.shown(mark) for t in texts) \
                or len(self.out) == mark:
            if time.perf_counter() > deadline or (self.eof and not self.read(0)):
                raise SystemExit(f"no complete {what} (got {self.since(mark)[-300:]!r})")
            self.read(deadline - time.perf_counter())
        if quiet:
            self.drain(quiet)
        return self.changed, len(self.out) - mark

    def key(self, data):
        """Types data; the time it went and the mark of the output that follows."""
        mark, sent = len(self.out), time.perf_counter()
        os.write(self.fd, data)
        return sent, mark

    def arrow(self, final):
        # A cursor key as xterm sends it: SS3 once the program asked for application mode.
        out = bytes(self.out)
        return self.key((b"\x1bO" if out.rfind(b"\x1b[?1h") > out.rfind(b"\x1b[?1l") else b"\x1b[") + final)

    def end(self, keys=b""):
        """Types the keys that end the program and waits for its end; one that does not end
        is killed, and the run is given up."""
        if keys:
            try:
                os.write(self.fd, keys)
            except OSError:
                pass
        deadline = time.perf_counter() + LIMIT
        while not self.eof and time.perf_counter() < deadline:
            self.read(0.1)
        os.close(self.fd)
        if not self.eof:
            try:
                os.killpg(self.pid, 9)
            except ProcessLookupError:
                pass
        os.waitpid(self.pid, 0)
        if not self.eof:
            raise SystemExit(f"{self.argv[0]} did not end")


def processes(session):
    """The session's program and its children (the launcher and the menu program it runs)."""
    pids = [session.pid]
    try:
        with open(f"/proc/{session.pid}/task/{session.pid}/children") as f:
            pids += [int(p) for p in f.read().split()]
    except OSError:
        pass
    return pids


def proc_sum(pids, read):
    """The sum over the processes of what read takes from a /proc directory; a process that
    has gone counts nothing."""
    total = 0
    for p in pids:
        try:
            total += read(f"/proc/{p}")
        except (OSError, ValueError):
            pass
    return total


def cpu_ns(pids):
    """CPU time on the processes' account, in ns."""
    return proc_sum(pids, lambda d: int(open(f"{d}/schedstat").read().split()[0]))


def times_scheduled(pids):
    """How often the processes were given a CPU: for a sleeping program, its wake-ups."""
    return proc_sum(pids, lambda d: int(open(f"{d}/schedstat").read().split()[2]))


def pss_kb(pids):
    """Proportional memory, in kB."""
    return proc_sum(pids, lambda d: next(int(line.split()[1]) for line in open(f"{d}/smaps_rollup")
                                         if line.startswith("Pss:")))


def shows(*texts):
    """A test of a screen: every text somewhere on it."""
    return lambda screen: all(t in screen.text() for t in texts)


def spread(values):
    """min / median / max of a figure's runs, as one cell."""
    v = sorted(values)
    fmt = "{:.0f}" if all(float(x).is_integer() for x in v) else "{:.2f}"
    return "/".join(fmt.format(x).strip() for x in (v[0], statistics.median(v), v[-1]))


def load_line():
    one, five, _ = os.getloadavg()
    return f"load average {one:.1f} (5 min: {five:.1f}) on {os.cpu_count()} CPUs"


def report(what, unit, ours, peer_name, peer, target, met):
    """One figure: ours and the peer's (min/median/max), the ratio of the medians, the target."""
    ratio = ""
    if peer is not None and statistics.median(peer):
        ratio = f"{statistics.median(ours) / statistics.median(peer):.2f}x {peer_name}"
    peer_cell = spread(peer) if peer is not None else "-"
    print(f"{what:38s} {unit:6s} {spread(ours):>22s} {peer_cell:>22s} {ratio:>14s}  "
          f"{target}: {'met' if met else 'MISSED'}")


def header(runs, peer="peer"):
    print(f"{runs} runs each, min/median/max; an {COLS}x{ROWS} pty, TERM=xterm; {load_line()}")
    print(f"{'figure':38s} {'unit':6s} {'ours':>22s} {peer:>22s} {'ratio':>14s}  target")
