#!/usr/bin/env bash
# Files of every kind a Linux user can name, against the real launcher and menu program in
# tmux: as the resource file zoliv.vrf, as the help file ZOLIV.HLP and as a viewed file, a
# pipe with and without a writer, a character device, a link to /dev/zero, an unreadable
# file, a read error of the kernel (/proc/self/mem), a read fault at the first, a look-ahead
# and a middle read (a preloaded library), UTF-8 with and without characters outside code
# page 437, and a code page 437 file that must stay one. Each ends in a screen that says
# what happened, or in an exit that leaves one line on standard error; none hangs (every wait
# below has its timeout).
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

# A superuser reads a file of mode 000: the programs then run as nobody, where a file must be
# unreadable (the test's directories are opened to them).
user=
if [ "$(id -u)" = 0 ]; then
  user="setpriv --reuid=65534 --regid=65534 --clear-groups"
  chmod 755 "$T"
fi

# menus <file> <item>...: a resource file whose main menu has the items ("text|action").
menus() {
  local file=$1
  shift
  {
    echo 'RESOURCE_BEGIN'
    echo 'SECTION_BEGIN "DOS"'
    echo 'SECTION_BEGIN "ENGLISH"'
    echo 'MENU "Main Menu.text"'
    for i in "$@"; do printf '"%s"\n' "${i%%|*}"; done
    echo 'MENU_END'
    echo 'MENU "Main Menu.info"'
    for i in "$@"; do printf '"%s"\n' "${i#*|}"; done
    echo 'MENU_END'
    echo 'SECTION_END'
    echo 'SECTION_END'
    echo 'RESOURCE_END'
  } | crlf "$file"
}
# start <dir> [runner]: the launcher in a fresh pane there (under the runner); its standard
# error goes to $T/err, its exit code to $T/rc.
start() {
  rm -f "$T/err" "$T/rc"
  sized_session 80 25 "$1" \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit TERM=xterm-256color ${2:-} $B/zoliv 2>$T/err; echo \$? > $T/rc; echo ended; sleep 600"
}
wait_end() {
  for _ in $(seq 100); do [ -s "$T/rc" ] && return; sleep 0.05; done
  fail "$1: the menus did not end (line ${BASH_LINENO[0]})"
}
# The one line on standard error, exactly.
said() {
  wait_end "$1"
  [ "$(cat "$T/err")" = "$2" ] || fail "$1: standard error: '$(cat "$T/err")', wanted '$2'"
}
holders=()
trap 'for p in "${holders[@]}"; do kill "$p" 2>/dev/null || true; done; cleanup' EXIT
# A writer that holds the pipe open and sends nothing (more).
hold_open() {
  sh -c "exec 3<>'$1'; ${2:+printf '$2' >&3;} exec sleep 600" &
  holders+=($!)
}

# --- zoliv.vrf of each kind: the menu program ends at once, and says why.
D=$T/vrf
mkdir "$D"
ln -s "$B/zolmenu" "$D/zolmenu"
kinds=(pipe:5 held-pipe:5 zero:5 tty:5 kernel-error:30 unreadable:5 sparse-2G:large)
for k in "${kinds[@]}"; do
  kind=${k%%:*} code=${k#*:}
  rm -f "$D/zoliv.vrf"
  case $kind in
    pipe) mkfifo "$D/zoliv.vrf" ;;
    held-pipe) mkfifo "$D/zoliv.vrf"; hold_open "$D/zoliv.vrf" ;;
    zero) ln -s /dev/zero "$D/zoliv.vrf" ;;
    tty) ln -s /dev/tty "$D/zoliv.vrf" ;;
    kernel-error) ln -s /proc/self/mem "$D/zoliv.vrf" ;;
    unreadable) menus "$D/zoliv.vrf" "Item|RUN X"; chmod 000 "$D/zoliv.vrf" ;;
    sparse-2G) truncate -s 2G "$D/zoliv.vrf" ;;
  esac
  if [ "$kind" = unreadable ]; then start "$D" "$user"; else start "$D"; fi
  case $code in
    5) said "zoliv.vrf as $kind" "zolmenu: reading zoliv.vrf: error 5, Access Denied" ;;
    30) said "zoliv.vrf as $kind" "zolmenu: reading zoliv.vrf: error 30, Read Error" ;;
    large)  # refused after its first MiB, not read for seconds
      waitfor "Exceeded Maximum Menu File Size."
      keys Enter
      said "zoliv.vrf as $kind" "zolmenu: reading zoliv.vrf: Exceeded Maximum Menu File Size." ;;
  esac
  waitfor "^ended"
done

# --- A read fault at the first read, at a look-ahead and in the middle, injected by a
# preloaded library: the menu program ends with the read error (once "No RESOURCE_BEGIN
# found." for the look-ahead, and a silent early end for the middle), F1 shows the alert.
# The menu program that takes the library is the one linked with the shared C library.
ln -sf "$B/test-programs/zolmenu" "$D/zolmenu"
fault() {
  rm -f "$T/err" "$T/rc"
  sized_session 80 25 "$1" \
    "env LANG=C.UTF-8 TERM=xterm-256color LD_PRELOAD=$B/test-programs/libread_fault.so ASAN_OPTIONS=verify_asan_link_order=0 ZOLTEST_FAULT_NAME=$2 ZOLTEST_FAULT_READ=$3 $B/zoliv 2>$T/err; echo \$? > $T/rc; sleep 600"
}
rm -f "$D/zoliv.vrf"
{
  printf '%126s\r\n' '' | tr ' ' ';'  # the first line fills the first 128-byte read exactly
  items=()
  for i in $(seq 12); do items+=("Item number $i|RUN X"); done
  menus "$D/menus.tmp" "${items[@]}"
  cat "$D/menus.tmp"
} > "$D/zoliv.vrf"
rm "$D/menus.tmp"
for read in 1 2 3; do
  fault "$D" zoliv.vrf "$read"
  said "zoliv.vrf, read $read" "zolmenu: reading zoliv.vrf: error 30, Read Error"
done
mkdir "$T/help"
cp "$D/zoliv.vrf" "$T/help/"
ln -s "$B/test-programs/zolmenu" "$T/help/zolmenu"
{ printf '/P:"Main Menu",1\r\n%200s\r\nmore\r\n<EOP>\r\n' '' ; } > "$T/help/page.hlp"
{ printf '/P:"Other",1\r\n%200s\r\n<EOP>\r\n' '' ; } > "$T/help/other.hlp"
for h in page.hlp:1 page.hlp:2 other.hlp:3; do
  cp "$T/help/${h%%:*}" "$T/help/ZOLIV.HLP"
  fault "$T/help" ZOLIV.HLP "${h#*:}"
  waitfor "Item number 1"
  keys F1
  waitfor "Cannot read help file:"
  waitfor "Read Error"
  keys Enter
  gone "Cannot read help file:"
  keys F1  # the fault came once: help works again
  waitfor "Help!"
  keys Escape
  gone "Help!"
  keys Escape
  wait_end "help, read ${h#*:}"
done

# --- A fatal stop says its message after the terminal is given back: one in loading, one
# in the menus (an item that opens a menu the file does not have), and WFatal.
rm -f "$D/zoliv.vrf"
printf 'REM no start marker\r\n' > "$D/zoliv.vrf"
start "$D"
waitfor "FileText Error:"
keys Enter
said "no start marker" "zolmenu: reading zoliv.vrf: No RESOURCE_BEGIN found."
menus "$D/zoliv.vrf" "Lost|MENU Nowhere"
start "$D"
waitfor "Lost"
keys Enter
waitfor "FileText Error:"
keys Enter
said "a missing menu" 'zolmenu: showing the menus of zoliv.vrf: Could Not Find Menu "NOWHERE.TEXT"'
ln -sf "$B/test-programs/crash_menu" "$D/zolmenu"  # Alt+W: the heap used up, then a window
start "$D"
waitfor "Lost"
keys M-w
said "WFatal" "zolmenu: showing the menus of zoliv.vrf: WRegionStoreAlloc: Couldnt VMemAlloc store"
ln -sf "$B/test-programs/zolmenu" "$D/zolmenu"
# An invalid setting is said in one line with the program's name, and the default taken.
rm -f "$T/err" "$T/rc"
sized_session 80 25 "$D" "env ZOLPC_HEAP=16384 $B/zoliv 2>$T/err; echo \$? > $T/rc; sleep 600"
waitfor "Lost"
keys Escape
said "an invalid heap" "zolmenu: ZOLPC_HEAP=16384 ignored: not a number of bytes from 262144 to 1073741824"

# --- UTF-8 and code page 437 menus, the help file of each kind, and viewed files, from one
# menu directory.
M=$T/menus
mkdir "$M"
ln -s "$B/zolmenu" "$M/zolmenu"
menus "$M/zoliv.vrf" "Caf$(printf '\xc3\xa9') au lait $(printf '\xe2\x82\xac')|VIEW utf8.txt" \
  "View the slow pipe|VIEW slow.pipe" "View zero|VIEW zero" "View memory|VIEW C:\\PROC\\SELF\\MEM"
mkdir "$T/dos"
ln -s "$B/zolmenu" "$T/dos/zolmenu"
menus "$T/dos/zoliv.vrf" "$(printf 'Caf\x82 \xc4\xc4 \xb3')|VIEW x"
printf 'Caf\xc3\xa9 cr\xc3\xa8me \xe2\x94\x80\xe2\x94\x80\r\n' > "$M/utf8.txt"
mkfifo "$M/slow.pipe"
ln -s /dev/zero "$M/zero"

start "$T/dos"
waitfor "Café ── │"  # code page 437 as it stands
keys Escape
wait_end "code page 437 menu"

start "$M"
waitfor "Café au lait ■"  # the euro sign has no glyph: the replacement
# Help of each kind: an alert that names the file, and the menus go on.
helps=(pipe:"Access Denied" zero:"Access Denied" kernel-error:"Read Error" sparse-2G:"Invalid Format")
[ -z "$user" ] && helps+=(unreadable:"Access Denied")
for h in "${helps[@]}"; do
  kind=${h%%:*} text=${h#*:}
  rm -f "$M/ZOLIV.HLP"
  case $kind in
    pipe) mkfifo "$M/ZOLIV.HLP" ;;
    zero) ln -s /dev/zero "$M/ZOLIV.HLP" ;;
    kernel-error) ln -s /proc/self/mem "$M/ZOLIV.HLP" ;;
    unreadable) echo x > "$M/ZOLIV.HLP"; chmod 000 "$M/ZOLIV.HLP" ;;
    sparse-2G) truncate -s 2G "$M/ZOLIV.HLP" ;;
  esac
  keys F1
  waitfor "Cannot read help file:"
  waitfor "ZOLIV.HLP"
  waitfor "$text"
  screen | grep -q "Help!" && fail "help as $kind: a help frame behind the alert"
  keys Enter
  gone "Cannot read help file:"
  waitfor "Café au lait"
done
rm -f "$M/ZOLIV.HLP"
printf '/P:"Main Menu",1\r\nHelp in UTF-8: na\xc3\xafve \xe2\x94\x82\r\n<EOP>\r\n' > "$M/ZOLIV.HLP"
keys F1
waitfor "Help in UTF-8: naïve │"
keys Escape
gone "Help!"

# The viewer: a line that never ends, UTF-8 text, a pipe that keeps it waiting with the
# clock running until ESC gives up.
keys Down Down Enter
waitfor "<ESC> exits"
keys Escape
gone "<ESC> exits"
keys Up Up Enter
waitfor "Café crème ──"
keys Escape
gone "<ESC> exits"
hold_open "$M/slow.pipe" 'first line\n'
keys Down Enter
clock() { row 1 | grep -ao '[0-9]*:[0-9][0-9]:[0-9][0-9]' || true; }
before=$(clock)
[ -n "$before" ] || fail "no clock on the title line: $(row 1)"
for _ in $(seq 60); do [ "$(clock)" != "$before" ] && break; sleep 0.05; done
[ "$(clock)" != "$before" ] || fail "the clock stands still while the viewer waits for the pipe"
screen | grep -q "<ESC> exits" && fail "the viewer showed the pipe before it ended"
keys Escape
waitfor "first line"
keys Escape
gone "first line"
# A read error of the kernel ends the program with it, and says so.
keys Down Down Enter
said "viewing /proc/self/mem" 'zolmenu: reading C:\PROC\SELF\MEM: error 30, Read Error'
# An unreadable help file, where the superuser could read it.
if [ -n "$user" ]; then
  rm -f "$M/ZOLIV.HLP"
  echo x > "$M/ZOLIV.HLP"
  chmod 000 "$M/ZOLIV.HLP"
  start "$M" "$user"
  waitfor "Café au lait"
  keys F1
  waitfor "Cannot read help file:"
  waitfor "Access Denied"
  keys Enter
  gone "Cannot read help file:"
  keys Escape
  wait_end "an unreadable help file"
fi
echo ok
