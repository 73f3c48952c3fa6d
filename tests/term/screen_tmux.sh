#!/usr/bin/env bash
# The renderer, the decoder and the restoration of the terminal, in tmux: a fixture program
# fills video memory with known cells; the pane must show the right characters and colours,
# a one-cell change must send a handful of bytes, and every way out must leave the terminal
# in cooked mode with echo, mouse reporting off and the screen content in place.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/term_screen"
T=$(mktemp -d)
# The tmux servers' sockets live in the temporary directory and go with it.
export TMUX_TMPDIR="$T"
unset TMUX
S=(tmux -L "zolterm-$$" -f /dev/null)
cleanup() { "${S[@]}" kill-server 2>/dev/null || true; rm -rf "$T"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the fixture in a fresh 80x25 pane; after it ends, the pane records its exit code,
# the terminal modes and the mouse state.
runs=0
start() {
  "${S[@]}" kill-server 2>/dev/null || true
  runs=$((runs + 1))
  S=(tmux -L "zolterm-$$-$runs" -f /dev/null)  # a fresh server: no race with the last one
  rm -f "$T"/pid "$T"/rc "$T"/stty
  "${S[@]}" new-session -d -x 80 -y 25 \
    "env LANG=C.UTF-8 ZOLPC_COLORS=24bit ${START_ENV:-} ZOL_TERM_PIDFILE=$T/pid $P $* 2>$T/err; echo \$? > $T/rc; stty -a > $T/stty; sleep 60"
  for _ in $(seq 50); do [ -s "$T/pid" ] && "${S[@]}" capture-pane -p | grep -q "BLINK" && return; sleep 0.1; done
  fail "the fixture did not draw its screen"
}
wait_file() { for _ in $(seq 100); do [ -s "$1" ] && return; sleep 0.1; done; fail "no $1"; }
mouse_flags() { "${S[@]}" display -p '#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_standard_flag}#{mouse_button_flag}'; }

# --- Characters and colours. The full block is a blank in its colour (white).
BOX="╔═╦═╗ ┌─┬─┐ ░▒▓  ["
start
plain=$("${S[@]}" capture-pane -p)
[ "$(sed -n 1p <<<"$plain")" = "$BOX" ] || fail "box line: $(sed -n 1p <<<"$plain")"
[ "$(sed -n 3p <<<"$plain")" = "00 10 20 30 40 50 60 70 80 90 A0 B0 C0 D0 E0 F0" ] || fail "colour row"
coloured=$("${S[@]}" capture-pane -p -e)
esc=$'\e'
[[ "$(sed -n 1p <<<"$coloured")" == *"▓$esc[48;2;255;255;255m "* ]] || fail "full block: $(sed -n 1p <<<"$coloured" | cat -v)"
rgb=(0\;0\;0 0\;0\;170 0\;170\;0 0\;170\;170 170\;0\;0 170\;0\;170 170\;85\;0 170\;170\;170
     85\;85\;85 85\;85\;255 85\;255\;85 85\;255\;255 255\;85\;85 255\;85\;255 255\;255\;85 255\;255\;255)
for back in $(seq 0 7); do
  line=$(sed -n "$((3 + back))p" <<<"$coloured")
  for fore in $(seq 0 15); do
    # (the black background of the screen is told to tmux where the screen was erased in it)
    want="" black=""
    [ "$fore" -ne 7 ] && want+="$esc[38;2;${rgb[$fore]}m" && black=$want
    [ "$back" -ne 0 ] && want+="$esc[48;2;${rgb[$back]}m"
    black+="$esc[48;2;0;0;0m"
    want+=$(printf '%X%X' "$fore" "$back")
    black+=$(printf '%X%X' "$fore" "$back")
    [[ "$line" == *"$want"* || ( "$back" -eq 0 && "$line" == *"$black"* ) ]] || fail "colour $fore on $back: $(cat -v <<<"$line")"
  done
done
line=$(sed -n 12p <<<"$coloured")
[[ "$line" == *"$esc[5m$esc[38;2;255;255;85mBLINK"* || "$line" == *"$esc[5m$esc[38;2;255;255;85m$esc[48;2;0;0;0mBLINK"* ]] || fail "blink"

# --- A resize redraws: centred in a larger terminal, a notice in a smaller one.
"${S[@]}" resize-window -x 100 -y 31
for _ in $(seq 30); do [ "$("${S[@]}" capture-pane -p | sed -n 4p)" = "          $BOX" ] && break; sleep 0.1; done
[ "$("${S[@]}" capture-pane -p | sed -n 4p)" = "          $BOX" ] || fail "not centred after a resize"
"${S[@]}" resize-window -x 60 -y 20
for _ in $(seq 30); do "${S[@]}" capture-pane -p | sed -n 20p | grep -q "too small" && break; sleep 0.1; done
"${S[@]}" capture-pane -p | sed -n 20p | grep -q "too small" || fail "no notice in a small terminal"
[ "$("${S[@]}" capture-pane -p | sed -n 1p)" = "$BOX" ] || fail "small terminal: top left not shown"
"${S[@]}" resize-window -x 80 -y 25
sleep 0.3

# --- Decoder: keys as tmux sends them. ESC right before a key's sequence is Alt with that key
# (as rxvt sends it), so the Esc key goes on its own, as a user types it.
"${S[@]}" send-keys F1 Up C-Left M-x
sleep 0.2
"${S[@]}" send-keys Escape
sleep 0.2
"${S[@]}" send-keys F12 BTab é
for _ in $(seq 30); do
  line=$("${S[@]}" capture-pane -p | sed -n 21p)
  [ "$line" = "keys: 3B00 4800 7300 2D00 011B 8600 0F00 0082" ] && break
  sleep 0.1
done
[ "$line" = "keys: 3B00 4800 7300 2D00 011B 8600 0F00 0082" ] || fail "keys: $line"

# --- A one-cell change sends a handful of bytes, not a screen (an absolute move and the whole
# SGR in 24-bit colour, as every frame begins, the cell, the cursor put back).
"${S[@]}" pipe-pane -o "cat >> $T/out"
sleep 0.2
"${S[@]}" send-keys c
for _ in $(seq 30); do [ "$("${S[@]}" capture-pane -p | sed -n 13p | cut -c41)" = "*" ] && break; sleep 0.1; done
sleep 0.3
bytes=$(wc -c < "$T/out")
[ "$bytes" -gt 0 ] && [ "$bytes" -lt 64 ] || fail "one-cell change sent $bytes bytes"
"${S[@]}" pipe-pane

# --- A terminal without colour and a locale without UTF-8 still get a usable screen.
START_ENV="LANG=C TERM=vt100 ZOLPC_COLORS=auto" start
[ "$("${S[@]}" capture-pane -p | sed -n 1p)" = "+=+=+ +-+-+ .:## [" ] || fail "ASCII fallbacks"
[[ "$("${S[@]}" capture-pane -p -e | sed -n 14p)" =~ \[(0;)?7m(.\[[0-9]*m)*bar\ one ]] || fail "no reverse bar without colour"
"${S[@]}" capture-pane -p -e | grep -q "38;" && fail "colours sent to a terminal without colour"

# --- Ctrl+Z stops the whole job (the program and its parent, as the launcher would be) with
# the terminal given back; bg leaves it stopped; fg gives the screen back whole, the cursor
# hidden again. Ctrl+C stays a PC key.
"${S[@]}" kill-server 2>/dev/null || true
runs=$((runs + 1))
S=(tmux -L "zolterm-$$-$runs" -f /dev/null)
"${S[@]}" new-session -d -x 80 -y 25 "env -i PATH=$PATH HOME=$T TERM=screen LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
sleep 0.3
"${S[@]}" send-keys "sh -c '$P; stty -a > $T/stty-end; echo parent-went-on'" Enter
for _ in $(seq 50); do "${S[@]}" capture-pane -p | grep -q "BLINK" && break; sleep 0.1; done
"${S[@]}" send-keys h C-c
for _ in $(seq 30); do [ "$("${S[@]}" display -p '#{cursor_flag}')" = 0 ] && break; sleep 0.1; done
[ "$("${S[@]}" display -p '#{cursor_flag}')" = 0 ] || fail "the fixture did not hide the cursor"
"${S[@]}" send-keys C-z
for _ in $(seq 30); do "${S[@]}" capture-pane -p | grep -q "Stopped" && break; sleep 0.1; done
"${S[@]}" capture-pane -p | grep -q "Stopped" || fail "Ctrl+Z did not stop the job"
[ "$(mouse_flags)" = "0000" ] || fail "stopped: mouse reporting left on"
[ "$("${S[@]}" display -p '#{cursor_flag}')" = 1 ] || fail "stopped: cursor hidden"
"${S[@]}" send-keys "jobs -l > $T/jobs; stty -a > $T/stty" Enter
wait_file "$T/stty"
[ "$(grep -c Stopped "$T/jobs")" = 1 ] || fail "not one stopped job: $(cat "$T/jobs")"
grep -qw -- "-icanon" "$T/stty" && fail "stopped: terminal left in raw mode"
# Continued in the background, the program leaves the terminal to the shell until fg.
rm -f "$T/stty"
"${S[@]}" send-keys "bg" Enter
sleep 0.5
"${S[@]}" send-keys "stty -a > $T/stty" Enter
wait_file "$T/stty"
grep -qw -- "-icanon" "$T/stty" && fail "bg: the program took the terminal"
[ "$(mouse_flags)" = "0000" ] || fail "bg: mouse reporting on"
# A shell may hand the job back the raw modes it had when the job stopped (the parent stops
# first): those are not the modes to give back at the end.
"${S[@]}" send-keys "stty raw -echo; fg" Enter
whole() { [ "$("${S[@]}" capture-pane -p | sed -n 1p)" = "$BOX" ] && ! "${S[@]}" capture-pane -p | grep -q "Stopped"; }
for _ in $(seq 50); do whole && break; sleep 0.1; done
whole || { "${S[@]}" capture-pane -p; fail "fg: the screen was not given back whole"; }
sleep 0.2
[ "$(mouse_flags)" != "0000" ] || fail "fg: mouse reporting not on again"
[ "$("${S[@]}" display -p '#{cursor_flag}')" = 0 ] || fail "fg: the cursor is shown again"
[ "$("${S[@]}" capture-pane -p | sed -n 21p)" = "keys: 2E03" ] || fail "Ctrl+C: $("${S[@]}" capture-pane -p | sed -n 21p)"
"${S[@]}" send-keys q
for _ in $(seq 30); do "${S[@]}" capture-pane -p | grep -q "^parent-went-on" && break; sleep 0.1; done
"${S[@]}" capture-pane -p | grep -q "^parent-went-on" || fail "the parent did not go on after fg"
grep -qw -- "-icanon" "$T/stty-end" && fail "after a stop: raw modes given back at the end"

# --- Every way out gives the terminal back, with the screen left as it is.
check_restored() {
  wait_file "$T/stty"
  local modes; modes=$(cat "$T/stty")
  for word in icanon echo isig icrnl; do
    grep -qw -- "$word" <<<"$modes" && ! grep -qw -- "-$word" <<<"$modes" || fail "$1: no $word in $modes"
  done
  [ "$(mouse_flags)" = "0000" ] || fail "$1: mouse reporting left on"
  [ "$("${S[@]}" display -p '#{cursor_flag}')" = 1 ] || fail "$1: cursor hidden"
  "${S[@]}" capture-pane -p | grep -q "^BLINK" || fail "$1: screen content lost"
  [ "$(cat "$T/rc")" = "$2" ] || fail "$1: exit code $(cat "$T/rc"), wanted $2"
}
for way in TERM:143 INT:130 HUP:129 key-q:0 key-e:2 key-x:1 key-a:134 key-s:any key-o:any; do
  start
  [ "$(mouse_flags)" != "0000" ] || fail "mouse reporting is not on while running"
  case "$way" in
    key-*) "${S[@]}" send-keys "${way:4:1}" ;;
    *) kill "-${way%%:*}" "$(cat "$T/pid")" ;;
  esac
  wait_file "$T/rc"
  want=${way#*:}
  [ "$want" = any ] && want=$(cat "$T/rc")  # a crash: the sanitizer may report it its own way
  check_restored "${way%%:*}" "$want"
done
# --- A terminal that hangs up under a program that ignores hangups (nohup) ends it by the
# stop every other end takes: its code is a hangup's, and a file it had open is closed whole.
"${S[@]}" kill-server 2>/dev/null || true
runs=$((runs + 1))
S=(tmux -L "zolterm-$$-$runs" -f /dev/null)
rm -f "$T"/pid "$T"/rc "$T"/note
"${S[@]}" new-session -d -x 80 -y 25 \
  "trap '' HUP; env LANG=C.UTF-8 ZOL_TERM_NOTE=$T/note ZOL_TERM_PIDFILE=$T/pid $P 2>$T/err; echo \$? > $T/rc; sleep 60"
for _ in $(seq 50); do [ -s "$T/pid" ] && "${S[@]}" capture-pane -p | grep -q "BLINK" && break; sleep 0.1; done
"${S[@]}" kill-server
wait_file "$T/rc"
[ "$(cat "$T/rc")" = 129 ] || fail "hung up: exit code $(cat "$T/rc"), wanted 129"
[ "$(cat "$T/note" 2>/dev/null)" = "written before the end" ] || fail "hung up: the open file was not closed whole"

# --- Output of anyone else (wall, a background job) lands where the terminal's cursor is:
# the clock's next second still goes to its corner, not after that output. Ctrl+L draws the
# picture again whole, also after output that set the terminal's modes and colours (the line
# drawing set, insert and origin mode, a scrolling region, mouse reporting off, red on blue,
# an OSC string left open), and is the repaint key, not a PC key. The way out after it still
# gives the terminal back.
start --clock
sleep 1.2
picture=$("${S[@]}" capture-pane -p -e | sed 1d)
text=$("${S[@]}" capture-pane -p | sed 1d)
tty=$("${S[@]}" display -p '#{pane_tty}')
printf '\r\n\r\nBroadcast message from root (pts/1):\r\n\r\nThe system is going down NOW!\r\n\e[31;44m' >"$tty"
sleep 1.2
# Below the title row only the two rows the message wrote differ.
now=$("${S[@]}" capture-pane -p | sed 1d)
changed=$(diff <(echo "$text") <(echo "$now") | grep '^>' || true)
[ "$(wc -l <<<"$changed")" = 2 ] && ! grep -qv "Broadcast\|going down" <<<"$changed" ||
  fail "the clock wrote where other output left the cursor: $changed"
[[ "$("${S[@]}" capture-pane -p | sed -n 1p)" == *[0-9]:[0-9][0-9] ]] || fail "no clock in its corner"
"${S[@]}" capture-pane -p -e | sed -n 1p | grep -q '\[3[0-9];4[0-9]m\|\[31m' && fail "the clock took the other output's colours"
printf '\e(0\x0e\e[4h\e[5;10r\e[?6h\e[?1000l\e[?1006l\e[31;44mqqqq\e]0;open' >"$tty"
"${S[@]}" send-keys C-l
for _ in $(seq 30); do [ "$("${S[@]}" capture-pane -p -e | sed 1d)" = "$picture" ] && break; sleep 0.1; done
[ "$("${S[@]}" capture-pane -p -e | sed 1d)" = "$picture" ] || {
  "${S[@]}" capture-pane -p; fail "Ctrl+L did not draw the picture again"; }
[[ "$("${S[@]}" capture-pane -p | sed -n 1p)" == "$BOX"*[0-9]:[0-9][0-9] ]] || fail "Ctrl+L: box line"
[ "$(mouse_flags)" != "0000" ] || fail "Ctrl+L: mouse reporting not on again"
"${S[@]}" send-keys c
for _ in $(seq 30); do [ "$("${S[@]}" capture-pane -p | sed -n 13p | cut -c41)" = "*" ] && break; sleep 0.1; done
[ "$("${S[@]}" capture-pane -p | sed -n 13p | cut -c41)" = "*" ] || fail "Ctrl+L: the next change is not in its place"
"${S[@]}" capture-pane -p | grep -q "260C" && fail "Ctrl+L reached the PC"
"${S[@]}" send-keys q
check_restored "after other output" 0
echo "ok"
