#!/bin/bash
# Makes the README's screenshots of the demo again, in a real terminal: xterm (80x25,
# 24-bit colour, UTF-8, DejaVu Sans Mono) on a virtual X display, keys typed by xdotool,
# the window saved by ImageMagick. Needs the Debian packages xvfb, xterm, xdotool,
# imagemagick and fonts-dejavu-core, and a build of zoliv and zolmenu.
# Usage: docs/screenshots.sh [build-dir]   (writes docs/*.png)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
B=$(realpath "${1:-$SRC/build}")
for p in Xvfb xterm xdotool import convert; do
  command -v "$p" > /dev/null || { echo "$p is missing: apt-get install xvfb xterm xdotool imagemagick fonts-dejavu-core" >&2; exit 2; }
done
[[ -x $B/zoliv && -x $B/zolmenu ]] || { echo "no zoliv and zolmenu in $B" >&2; exit 2; }

T=$(mktemp -d)
xpid=
trap '[[ -n $xpid ]] && kill $xpid 2> /dev/null; rm -rf "$T"' EXIT
cp -r "$SRC/demo" "$T/demo"
disp=:$((70 + RANDOM % 20))
Xvfb "$disp" -screen 0 1100x800x24 > /dev/null 2>&1 &
xpid=$!
sleep 1
export DISPLAY=$disp

# shot <file> <keys...>: the demo started afresh (with $PROGRAM, zoliv unless set), the keys
# typed, the window saved.
shot() {
  local out=$1 tpid wid
  shift
  (cd "$T/demo" && LANG=C.UTF-8 COLORTERM=truecolor exec xterm -geometry 80x25 \
    -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg gray -xrm 'XTerm*allowWindowOps:true' \
    -title zoliv -e ${PROGRAM:-$B/zoliv}) &
  tpid=$!
  sleep 2
  for k in "$@"; do xdotool key "$k"; sleep 0.5; done
  sleep 1.2  # the clock's second and the last frame
  wid=$(xdotool search --name '^zoliv$' | head -1)
  import -window "$wid" "$SRC/docs/$out"
  kill "$tpid" 2> /dev/null || true
  wait "$tpid" 2> /dev/null || true
  echo "docs/$out"
}

shot main-menu.png Down Down Down
shot submenu.png Down Down Down Down Return Down Down
shot submenu-help.png Down Down Down Down Return F1
shot viewer.png Down Down Down Return Next
PROGRAM="$B/zolmenu --edit" shot editor.png Down Down Down Down Down F4
