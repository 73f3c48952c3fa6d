# Shared by the end-to-end scripts, which source it after `set -euo pipefail`: a temporary
# directory T that holds the tmux server's socket and goes with it at the end, a pane of
# 80 x 25, its screen, waits for a text to come or go, keys and SGR mouse reports.
T=$(mktemp -d)
SESSIONS=0
S=()
cleanup() {
  for ((i = 1; i <= SESSIONS; i++)); do tmux -S "$T/tmux-$i" kill-server 2>/dev/null || true; done
  rm -rf "$T"
}
trap cleanup EXIT
# Says why, with the pane as it is, and ends the script.
fail() {
  echo "FAIL: $*" >&2
  ((SESSIONS == 0)) || "${S[@]}" capture-pane -p >&2 2>/dev/null || true
  exit 1
}

# sized_session <columns> <rows> <directory> <command>: the command in a new pane of that
# size, on a server of its own (one being killed can still hold its socket); the server
# before it ends.
sized_session() {
  ((SESSIONS == 0)) || "${S[@]}" kill-server 2>/dev/null || true
  SESSIONS=$((SESSIONS + 1))
  S=(tmux -S "$T/tmux-$SESSIONS" -f /dev/null)
  "${S[@]}" new-session -d -x "$1" -y "$2" -c "$3" "$4"
}
# A command in a new 80 x 25 pane whose current directory is T.
session() { sized_session 80 25 "$T" "$1"; }
screen() { "${S[@]}" capture-pane -p "$@"; }
row() { screen | sed -n "$1p"; }
waitfor() {
  for _ in $(seq 100); do screen | grep -q -- "$1" && return; sleep 0.05; done
  fail "no '$1' on the screen (line ${BASH_LINENO[0]})"
}
gone() {
  for _ in $(seq 100); do screen | grep -q -- "$1" || return 0; sleep 0.05; done
  fail "'$1' still on the screen (line ${BASH_LINENO[0]})"
}
keys() { "${S[@]}" send-keys "$@"; }
# Standard input to a file with DOS line ends, as resource and help files have them.
crlf() { sed 's/$/\r/' > "$1"; }
# An SGR mouse report: button (0 left, 2 right), 1-based column and row, M press / m release.
mouse() { keys -l $'\e'"[<$1;$2;$3$4"; }
# A click of a button (0 left, 2 right) on a 1-based column and row, and the pause after it
# that a hand takes before the next one.
click() {
  mouse "$1" "$2" "$3" M
  mouse "$1" "$2" "$3" m
  sleep 0.2
}
# What a coloured capture (capture-pane -e) shows, cell by cell: each character with the
# colours it is drawn in, a blank with its background only, nothing after a line's last
# character. Terminals that erase in colour leave erased and written blanks alike, but tmux
# captures them differently.
visible() {
  awk '{
    out = ""; blanks = ""; s = $0
    while (length(s) > 0) {
      if (match(s, /^\033\[[0-9;]*m/)) {
        n = split(substr(s, 3, RLENGTH - 3), p, ";")
        for (i = 1; i <= n; i++) {
          if (p[i] == "" || p[i] == 0) { fg = ""; bg = ""; split("", fl) }
          else if (p[i] == 1 || p[i] == 4 || p[i] == 5 || p[i] == 7) fl[p[i]] = 1
          else if (p[i] == 22 || p[i] == 24 || p[i] == 25 || p[i] == 27) delete fl[p[i] - 20]
          else if (p[i] == 39) fg = ""
          else if (p[i] == 49) bg = ""
          else if (p[i] == 38 || p[i] == 48) {
            v = p[i + 1] == 2 ? p[i + 2] "," p[i + 3] "," p[i + 4] : p[i + 2]
            if (p[i] == 38) fg = v; else bg = v
            i += p[i + 1] == 2 ? 4 : 2
          } else if (p[i] >= 30 && p[i] <= 37 || p[i] >= 90 && p[i] <= 97) fg = p[i]
          else if (p[i] >= 40 && p[i] <= 47 || p[i] >= 100 && p[i] <= 107) bg = p[i]
        }
        s = substr(s, RLENGTH + 1)
        continue
      }
      c = substr(s, 1, 1); s = substr(s, 2)
      f = (1 in fl) (4 in fl) (5 in fl) (7 in fl)
      if (c == " " && substr(f, 2, 1) == "0" && substr(f, 4, 1) == "0") blanks = blanks "[" bg "] "
      else { out = out blanks "[" fg "/" bg "/" f "]" c; blanks = "" }
    }
    print out
  }'
}
# main_menu <file> <item> <action> [<item> <action>...]: a resource file (DOS line ends)
# of one main menu with these items, each with its action line.
main_menu() {
  local file=$1 i
  shift
  {
    echo 'RESOURCE_BEGIN'
    echo 'SECTION_BEGIN "DOS"'
    echo 'SECTION_BEGIN "ENGLISH"'
    echo 'MENU "Main Menu.text"'
    for ((i = 1; i <= $#; i += 2)); do echo "\"${!i}\""; done
    echo 'MENU_END'
    echo 'MENU "Main Menu.info"'
    for ((i = 2; i <= $#; i += 2)); do echo "\"${!i}\""; done
    echo 'MENU_END'
    echo 'SECTION_END'
    echo 'SECTION_END'
    echo 'RESOURCE_END'
  } | crlf "$file"
}
# child_of <pid>: the process it runs now, waited for (up to 5 s).
child_of() {
  local p
  for _ in $(seq 100); do
    p=$(pgrep -P "$1" || true)
    [ -n "$p" ] && { echo "$p"; return; }
    sleep 0.05
  done
  fail "no process under $1 (line ${BASH_LINENO[0]})"
}
