#!/usr/bin/env bash
# Every way out of the menu program, with the real launcher and menu program in tmux: ESC, a
# hand-back, a fatal resource error, WFatal, signals sent to the menu program or to the
# launcher, crashes. Afterwards the same pane must have its terminal modes back as they were
# (cooked, with echo), mouse reporting off, the cursor shown and the main screen, the menu
# program must be gone, and the launcher must have ended or gone on as it should. Then a
# resize with a menu, an alert, the help and the viewer open redraws them whole, and a
# terminal smaller than the screen gets its notice and works again when enlarged.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

# The menus, the help and the programs of the test, in three directories: the real menu
# program, the menu program that crashes on a key, and a resource file that is not one.
M=$T/menus
mkdir "$M" "$T/crash" "$T/bad"
{
  echo 'RESOURCE_BEGIN'
  echo 'SECTION_BEGIN "DOS"'
  echo 'SECTION_BEGIN "ENGLISH"'
  echo 'MENU "Main Menu.text"'
  for i in Cooked Sleeper Missing Submenu Viewer Raw; do echo "\"$i item\""; done
  echo 'MENU_END'
  echo 'MENU "Main Menu.info"'
  echo '"RUN COOKED.SH"'
  echo '"RUN SLEEPER.SH"'
  echo '"RUN NOSUCH.EXE"'
  echo '"MENU Sub"'
  echo '"VIEW notes.txt"'
  echo '"RUN RAW.SH"'
  echo 'MENU_END'
  echo 'MENU "Sub.text"'
  echo '"Sub entry"'
  echo 'MENU_END'
  echo 'MENU "Sub.info"'
  echo '"RUN COOKED.SH"'
  echo 'MENU_END'
  echo 'SECTION_END'
  echo 'SECTION_END'
  echo 'RESOURCE_END'
} | crlf "$M/zoliv.vrf"
{
  echo '/P:"Main Menu",1'
  echo 'Help for the main menu of the test.'
  echo '/M:<ESC> Close'
  echo '<EOP>'
} | crlf "$M/ZOLIV.HLP"
for i in $(seq 1 40); do echo "line $i of the notes"; done > "$M/notes.txt"
# Handed back: records the terminal modes it gets, then reads a line as a shell would.
cat > "$M/cooked.sh" <<EOF
#!/bin/sh
stty -g > "$T/during"
printf 'type here: '
read -r line
echo "\$line" > "$T/typed"
EOF
printf '#!/bin/sh\necho sleeping\nexec sleep 30\n' > "$M/sleeper.sh"
# Handed back: takes the terminal raw, with mouse reporting and no cursor, and is killed so.
printf '#!/bin/sh\nstty raw -echo\nprintf "\\033[?1000h\\033[?25l"\nkill -KILL $$\n' > "$M/raw.sh"
chmod +x "$M/cooked.sh" "$M/sleeper.sh" "$M/raw.sh"
cp "$M/zoliv.vrf" "$M/ZOLIV.HLP" "$T/crash/"
sed 's/^RESOURCE_BEGIN/REM/' "$M/zoliv.vrf" > "$T/bad/zoliv.vrf"
ln -s "$B/zolmenu" "$M/zolmenu"
ln -s "$B/zolmenu" "$T/bad/zolmenu"
ln -s "$B/test-programs/crash_menu" "$T/crash/zolmenu"

wait_file() { for _ in $(seq 200); do [ -s "$1" ] && return; sleep 0.05; done; fail "no $1 (line ${BASH_LINENO[0]})"; }
flags() { "${S[@]}" display -p '#{mouse_any_flag} #{cursor_flag} #{alternate_on}'; }

# start <dir> <columns> <rows> [environment...]: the launcher in a fresh pane of that size.
# The pane keeps the terminal modes from before and after it, its exit code and its pid.
start() {
  local dir=$1 cols=$2 rows=$3
  shift 3
  rm -f "$T"/rc "$T"/before "$T"/after "$T"/stty "$T"/lpid "$T"/during "$T"/typed
  sized_session "$cols" "$rows" "$dir" \
    "stty -g > $T/before; sh -c 'echo \$\$ > $T/lpid; exec env LANG=C.UTF-8 ZOLPC_COLORS=24bit TERM=xterm-256color $* $B/zoliv'; echo \$? > $T/rc.new; stty -g > $T/after; stty -a > $T/stty; mv $T/rc.new $T/rc; sleep 600"
  wait_file "$T/lpid"
  launcher=$(cat "$T/lpid")
}
# check_clean <way> <launcher exit code, or "fail" for any but 0>: the launcher ended with
# it, and the terminal is as it was before.
check_clean() {
  wait_file "$T/rc"
  local rc
  rc=$(cat "$T/rc")
  [ "$rc" = "$2" ] || { [ "$2" = fail ] && [ "$rc" != 0 ]; } || fail "$1: launcher exit code $rc, wanted $2"
  [ "$(cat "$T/after")" = "$(cat "$T/before")" ] || fail "$1: terminal modes not given back: $(cat "$T/stty")"
  [ "$(flags)" = "0 1 0" ] || fail "$1: mouse reporting, cursor shown, alternate screen: $(flags)"
  [ -z "$menu" ] || ! kill -0 "$menu" 2>/dev/null || fail "$1: the menu program still runs"
}

# --- Each way out of the menus: what ends them, and the launcher's exit code after it. ESC
# hands back NOOP: 0. A menu program that a signal or a crash ended hands nothing back, and
# the launcher ends with the code a shell gives such an end (128 and the signal; a crash
# caught by the sanitizers of the test build is their exit code instead: "fail"). A signal
# that ends the launcher reaches the menu program first, and then ends the launcher as it
# would have. (A SIGKILL leaves the terminal to the launcher to give back.)
for way in key:Escape:0 menu:TERM:143 menu:HUP:129 menu:INT:130 menu:KILL:137 \
           launcher:TERM:143 launcher:HUP:129 crash:M-s:fail crash:M-a:fail crash:M-o:fail; do
  IFS=: read -r how what want <<< "$way"
  if [ "$how" = crash ]; then start "$T/crash" 80 25; else start "$M" 80 25; fi
  waitfor "Cooked item"
  menu=$(child_of "$launcher")
  [ "$(flags)" = "1 0 1" ] || fail "$way: mouse reporting on, the cursor hidden, the alternate screen while the menus run: $(flags)"
  case $how in
    key | crash) keys "$what" ;;
    menu) kill "-$what" "$menu" ;;
    launcher) kill "-$what" "$launcher" ;;
  esac
  check_clean "$way" "$want"
done

# --- SIGINT is Ctrl-C, which belongs to the program the launcher runs: sent to the launcher
# while the menus run, it ends nothing; the menus go on, and ESC ends them.
start "$M" 80 25
waitfor "Cooked item"
menu=$(child_of "$launcher")
kill -INT "$launcher"
keys Down Down Down Enter
waitfor "Sub entry"
keys Escape Escape
check_clean "SIGINT to the launcher" 0

# --- A fatal resource error: the alert, a key, and the launcher ends with the menu program's
# exit code.
start "$T/bad" 80 25
waitfor "FileText Error:"
menu=$(child_of "$launcher")
keys Enter
check_clean "fatal resource error" 1

# --- WFatal (a heap too small for the menu's window): its message went with the alternate
# screen; the menu program's line on standard error says it below the user's screen.
start "$T/crash" 100 25  # the line is wider than 80 columns
waitfor "Cooked item"
keys M-w
wait_file "$T/rc"
menu=
waitfor "zolmenu: showing the menus of zoliv.vrf: WRegionStoreAlloc: Couldnt VMemAlloc store"
check_clean "WFatal" 1

# --- A hand-back: the program runs on a cooked terminal with echo and line editing, without
# mouse reporting and with the cursor shown; the menus come back after it. Ctrl-C typed
# while a handed-back program runs ends that program alone, and the menus come back; a
# SIGTERM to the launcher ends the program and then the launcher, without the menus.
start "$M" 80 25
waitfor "Cooked item"
keys Enter
waitfor "type here:"
wait_file "$T/during"
[ "$(cat "$T/during")" = "$(cat "$T/before")" ] || fail "hand-back: modes of the handed-back program"
[ "$(flags)" = "0 1 0" ] || fail "hand-back: mouse reporting, cursor shown, the user's screen: $(flags)"
keys -l "helx"
keys BSpace
keys -l "lo"
waitfor "type here: hello"
keys Enter
wait_file "$T/typed"
[ "$(cat "$T/typed")" = hello ] || fail "hand-back: line read: $(cat "$T/typed")"
waitfor "Cooked item"
keys Down Enter
waitfor "^sleeping"
keys C-c
waitfor "Sleeper item"
kill -0 "$launcher" || fail "Ctrl-C in a handed-back program ended the launcher"
keys Enter
waitfor "^sleeping"
sleeper=$(pgrep -P "$launcher")
kill -TERM "$launcher"
menu=$sleeper
check_clean "SIGTERM to the launcher during a handed-back program" 143
screen | grep -q "Sleeper item" && fail "the menus came back after the launcher was terminated"
keys -l "echo after"
keys Enter
sleep 0.3
screen | grep -q "echo after" || fail "the pane's terminal does not echo after the launcher ended"

# --- A handed-back program killed with the terminal raw: the launcher puts the terminal in
# order before the menus come again, so that they give it back as it was at the end.
start "$M" 80 25
waitfor "Raw item"
first=$(child_of "$launcher")
keys Down Down Down Down Down Enter
for _ in $(seq 100); do menu=$(child_of "$launcher"); [ "$menu" != "$first" ] && break; sleep 0.05; done
[ "$menu" != "$first" ] || fail "the menus did not come again after the killed program"
waitfor "Raw item"
sleep 0.3
keys Escape
check_clean "a handed-back program killed" 0

# --- A resize redraws whatever is open: centred and whole in a larger pane, exactly as before
# when the pane has its size back. The digits of the title line (the clock) are left out; -e:
# cell by cell with colours.
picture() {
  if [ "${1:-}" = -e ]; then screen -e | visible | sed '1s/\][0-9]/]#/g'; else screen | sed '/ZOL IV/s/[0-9]/#/g'; fi
}
# What a larger pane shows of the 80x25 picture: centred, nothing else.
centred() {
  local x=$(( ($1 - 80) / 2 )) y=$(( ($2 - 25) / 2 ))
  for _ in $(seq "$y"); do echo; done
  sed "s/^/$(printf "%${x}s" "")/; s/ *\$//" <<< "$3"
  for _ in $(seq $(( $2 - 25 - y ))); do echo; done
}
same() {  # same <what> <wanted picture> [capture options]
  local what=$1 want=$2 got
  shift 2
  for _ in $(seq 60); do
    got=$(picture "$@")
    [ "$got" = "$want" ] && return
    sleep 0.05
  done
  diff <(echo "$want") <(echo "$got") >&2 || true
  fail "$what"
}
resized_whole() {
  local what=$1 plain coloured
  sleep 0.3
  plain=$(picture)
  coloured=$(picture -e)
  "${S[@]}" resize-window -x 100 -y 31
  same "$what: not centred and whole in a larger pane" "$(centred 100 31 "$plain")"
  "${S[@]}" resize-window -x 80 -y 25
  same "$what: not the same picture at 80x25 again" "$coloured" -e
}
start "$M" 80 25
waitfor "Cooked item"
resized_whole "main menu"
keys Down Down Down Enter
waitfor "Sub entry"
resized_whole "submenu"
keys Escape
gone "Sub entry"
keys Up Enter
waitfor "File Not Found"
resized_whole "alert"
keys Enter
gone "File Not Found"
sleep 0.3
keys F1
waitfor "Help for the main menu of the test."
resized_whole "help"
keys Escape
gone "Help for the main menu"
keys Down Down Enter
waitfor "line 1 of the notes"
resized_whole "viewer"
keys Escape
gone "line 1 of the notes"

# --- A pane one row short: the notice on its last row, the rows that fit as they were; when
# it grows to 80x25 the picture is whole again and the menus answer keys.
waitfor "Viewer item"
sleep 0.3
plain=$(picture)
"${S[@]}" resize-window -x 80 -y 24
# One row short: the blank message line gives way to the status line, nothing else moves.
fits=$(head -23 <<< "$plain"; sed -n 25p <<< "$plain")
for _ in $(seq 60); do [ "$(picture)" = "$fits" ] && break; sleep 0.05; done
[ "$(picture)" = "$fits" ] || fail "80x24: not the picture without its message line: $(screen)"
"${S[@]}" resize-window -x 80 -y 25
same "back to 80x25: not whole again" "$plain"
keys Up Up Up Up Enter
waitfor "type here:"
keys Enter
waitfor "Cooked item"
keys Escape
menu=
check_clean "after the resizes" 0

# Started in a pane smaller than the screen: the notice at once; enlarged, the menus work.
start "$M" 70 20
waitfor "too small"
[[ "$(row 20)" == *"Terminal 70x20 is too small"* ]] || fail "no notice at the start: $(row 20)"
"${S[@]}" resize-window -x 80 -y 25
waitfor "Viewer item"
screen | grep -q "too small" && fail "the notice stays after the pane grew"
keys Down Down Down Enter
waitfor "Sub entry"
keys Escape Escape
menu=
check_clean "started small" 0
echo ok
