#!/bin/bash
# The file viewer beside less on the same 800-line file, both as whole processes in an 80x25
# tmux pane: the time from the start of the process until its first screen is complete (the
# last text row of the view and the status line, or line 24 and less's prompt), and the time
# from PgDn until the next page is on the screen. Medians of several runs of each; the pane
# is read every 2 ms, which both programs share.
# Usage: bench/viewer_open.sh [build-dir] [runs]   (a build without sanitizers; made when missing)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=${1:-$SRC/build-bench}
RUNS=${2:-15}
if [[ ! -x $B/test-programs/view_file ]]; then
  cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
  ninja -C "$B" -j6 view_file >/dev/null
fi
command -v less >/dev/null || { echo "less is not installed" >&2; exit 1; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
for i in $(seq 800); do
  printf 'Line %d of the file that both programs show, padded to a usual width\r\n' "$i"
done >"$T/f800.txt"

python3 - "$B/test-programs/view_file" "$T/f800.txt" "$RUNS" <<'PY'
import os, statistics, subprocess, sys, time

viewer, path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The server's socket lives in the file's directory, which goes at the end.
tmux = ["tmux", "-S", os.path.join(os.path.dirname(path), "tmux"), "-f", "/dev/null"]

def screen():
    out = subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True).stdout
    return (out.split("\n") + [""] * 25)[:25]

def wait(ready, since, what):
    while not ready(screen()):
        if time.perf_counter() - since > 10:
            raise SystemExit(f"no {what} after 10 s:\n" + "\n".join(screen()))
        time.sleep(0.002)
    return time.perf_counter() - since

def run(argv, opened, page_key, paged, quit_key):
    # The pane's shell waits for Enter, then becomes the program: the clock starts there.
    cmd = "read x; exec " + " ".join(argv)
    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-c",
                           os.path.dirname(path), "env", "LANG=C.UTF-8", "LESSHISTFILE=-",
                           "sh", "-c", cmd], check=True)
    time.sleep(0.2)
    start = time.perf_counter()
    subprocess.run(tmux + ["send-keys", "Enter"], check=True)
    t_open = wait(opened, start, "first screen")
    time.sleep(0.3)
    start = time.perf_counter()
    subprocess.run(tmux + ["send-keys", page_key], check=True)
    t_page = wait(paged, start, "next page")
    subprocess.run(tmux + ["send-keys", quit_key])
    time.sleep(0.2)
    subprocess.run(tmux + ["kill-server"], capture_output=True)
    return t_open, t_page

def bench(name, *args):
    results = [run(*args) for _ in range(runs)]
    o = statistics.median(r[0] for r in results) * 1000
    p = statistics.median(r[1] for r in results) * 1000
    print(f"{name:7s} start to the complete screen {o:7.1f} ms   PgDn to the next page {p:6.1f} ms")
    return o, p

try:
    v = bench("viewer", [viewer, path],
              lambda s: "Line 18 " in s[20] and "<ESC> exits" in s[24], "NPage",
              lambda s: "Line 36 " in s[20], "Escape")
    l = bench("less", ["less", path],
              lambda s: "Line 24 " in s[23] and os.path.basename(path) in s[24], "NPage",
              lambda s: "Line 48 " in s[23], "q")
finally:
    subprocess.run(tmux + ["kill-server"], capture_output=True)
print(f"viewer / less: start {v[0] / l[0]:.2f}, PgDn {v[1] / l[1]:.2f}   (medians of {runs} runs)")
PY
