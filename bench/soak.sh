#!/bin/bash
# Soak: many cycles of menu, hand-back, program and menu again with the real zoliv and
# zolmenu, driven by Enter typed into a pseudo-terminal. The main menu's one item runs
# C:\BIN\TRUE; the directory holds only zoliv.vrf and ZOLIV.HLP, so the launcher runs the
# zolmenu beside it. Reports, over the run, the launcher's open descriptors and resident
# memory, the menu program's at its first start and near the end, the launcher's children,
# and what is left afterwards: shared memory objects, processes of the session.
# Usage: bench/soak.sh [build-dir] [cycles]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=${1:-$SRC/build-bench}
CYCLES=${2:-1000}
if [[ -f $B/CMakeCache.txt ]] && grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt"; then
  echo "$B is a sanitizer build; the programs are measured as shipped" >&2
  exit 2
fi
if [[ ! -x $B/zoliv || ! -x $B/zolmenu ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF -DZOL_BENCH=OFF >/dev/null
  ninja -C "$B" -j6 zoliv zolmenu >/dev/null
fi
B=$(cd "$B" && pwd)

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cp "$SRC/demo/ZOLIV.HLP" "$T/"
cat > "$T/zoliv.vrf" <<'EOF'
RESOURCE_BEGIN
SECTION_BEGIN "DOS"
SECTION_BEGIN "ENGLISH"
MENU "Main Menu.text"
"Run a program that does nothing"
MENU_END
MENU "Main Menu.info"
"RUN C:\BIN\TRUE"
MENU_END
SECTION_END
SECTION_END
RESOURCE_END
EOF

python3 - "$B/zoliv" "$T" "$CYCLES" <<'EOF'
import fcntl, os, pty, select, struct, sys, termios, time

zoliv, work, cycles = sys.argv[1], sys.argv[2], int(sys.argv[3])
CLEAR = b"\x1b[2J"         # each menu start clears the screen with its first frame
READY = b"Help"            # the status line's "<F1> Help": the menu is drawn

def shm():
    return sorted(os.listdir("/dev/shm"))

def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1

def fds(pid):
    return sorted(int(n) for n in os.listdir(f"/proc/{pid}/fd"))

def children(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(c) for c in f.read().split()]

def session_members(sid):
    found = []
    for n in os.listdir("/proc"):
        if not n.isdigit():
            continue
        try:
            with open(f"/proc/{n}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == sid:   # session id
            found.append(int(n))
    return found

def own_objects(pids):
    # Shared memory objects that name one of the soak's processes.
    return [n for n in shm() if set(n.split("-")) & {str(p) for p in pids}]

pid, master = pty.fork()
if pid == 0:
    os.chdir(work)
    os.closerange(3, 1024)  # the programs start with the terminal only
    os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
    os.execv(zoliv, [zoliv])
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

buf = b""
def read_until(pred, timeout):
    global buf
    end = time.monotonic() + timeout
    while not pred(buf):
        left = end - time.monotonic()
        if left <= 0:
            return False
        r, _, _ = select.select([master], [], [], left)
        if r:
            try:
                buf += os.read(master, 65536)
            except OSError:
                return False
    return True

def menu_ready(timeout=10):
    # A new menu start: its clear, then the drawn status line after it.
    global buf
    ok = read_until(lambda b: CLEAR in b and READY in b[b.rfind(CLEAR):], timeout)
    buf = b""
    return ok

def menu_pid():
    for _ in range(200):
        kids = children(pid)
        if kids:
            return kids[0]
        time.sleep(0.005)
    return None

samples = []
menu_first = menu_last = None
kids_max = 0
start = time.monotonic()
if not menu_ready():
    sys.exit("the first menu did not come up")
menus = set()  # every start of the menu program is a new process
for cycle in range(1, cycles + 1):
    kids = children(pid)
    kids_max = max(kids_max, len(kids))
    menus.add(menu_pid())
    if cycle == 1 or cycle % 100 == 0 or cycle == cycles - 1:
        time.sleep(0.05)  # the menu idles in its loop
        m = menu_pid()
        memfds = sum(os.readlink(f"/proc/{m}/fd/{n}").startswith("/memfd:") for n in fds(m))
        info = dict(cycle=cycle, rss=status(pid, "VmRSS"), fds=len(fds(pid)),
                    menu_rss=status(m, "VmRSS"), menu_fds=len(fds(m)), menu_memfds=memfds,
                    shm=len(own_objects({pid, m})))
        if cycle == 1:
            fd_names = {who: [f"{n} {os.readlink(f'/proc/{p}/fd/{n}')}" for n in fds(p)]
                        for who, p in (("launcher", pid), ("menu program", m))}
        samples.append(info)
        if menu_first is None:
            menu_first = info
        menu_last = info
    os.write(master, b"\r")
    # The menu hands back C:\BIN\TRUE and ends; the program runs; the menu comes up again.
    tries = 0
    while not menu_ready(5):
        tries += 1
        if tries == 3:
            sys.exit(f"cycle {cycle}: the menu did not come back")
        os.write(master, b"\r")
elapsed = time.monotonic() - start

os.write(master, b"\x1b")  # ESC in the main menu ends the launcher
for _ in range(1000):
    done, code = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    if not read_until(lambda b: False, 0.01):
        time.sleep(0.01)
else:
    sys.exit("the launcher did not end after ESC")
left = session_members(pid)
os.close(master)
shm_left = own_objects(menus | {pid})

print(f"{cycles} cycles in {elapsed:.1f} s ({1000 * elapsed / cycles:.0f} ms a cycle); "
      f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")
for who, names in fd_names.items():
    print(f"{who} descriptors: {', '.join(names)}")
print("cycle  launcher VmRSS kB  fds   menu VmRSS kB  fds  memory files   /dev/shm")
for s in samples:
    print(f"{s['cycle']:5}  {s['rss']:17}  {s['fds']:3}   {s['menu_rss']:13}  {s['menu_fds']:3}"
          f"  {s['menu_memfds']:12}   {s['shm']:8}")
first, last = samples[0], samples[-1]
problems = []
if last["rss"] > first["rss"]:
    problems.append(f"launcher resident memory grew by {last['rss'] - first['rss']} kB")
if any(s["fds"] != first["fds"] for s in samples):
    problems.append("launcher descriptors changed")
# Each start is a new process, whose resident size varies by a few pages from start to start.
if menu_last["menu_rss"] > menu_first["menu_rss"] + 64:
    problems.append("the menu program's resident memory grew")
if last["menu_fds"] != first["menu_fds"]:
    problems.append("menu descriptors changed")
if any(s["menu_memfds"] for s in samples):
    problems.append("the menu program keeps the block's descriptor open")
if len(menus) != cycles:
    problems.append(f"{len(menus)} menu starts seen in {cycles} cycles")
if kids_max > 1:
    problems.append(f"the launcher had {kids_max} children at once")
print(f"launcher: VmRSS {first['rss']} kB at the first menu, {last['rss']} kB at cycle "
      f"{last['cycle']}; {first['fds']} descriptors throughout"
      if "launcher descriptors changed" not in problems else "")
print(f"menu program: VmRSS {menu_first['menu_rss']} kB at the first start, "
      f"{menu_last['menu_rss']} kB at cycle {menu_last['cycle']}; descriptors "
      f"{menu_first['menu_fds']} and {menu_last['menu_fds']}")
print(f"launcher ended with {os.waitstatus_to_exitcode(code)}; most children at once: {kids_max}; "
      f"processes of its session left: {len(left)}; shared memory objects of the launcher or a "
      f"menu program in /dev/shm: {len(shm_left)}")
if left:
    problems.append(f"processes left: {left}")
if shm_left or any(s["shm"] for s in samples):
    problems.append(f"shared memory objects: {shm_left}")
if os.waitstatus_to_exitcode(code) != 0:
    problems.append("launcher exit code not 0")
print("nothing leaked" if not problems else "LEAKS: " + "; ".join(problems))
sys.exit(1 if problems else 0)
EOF
