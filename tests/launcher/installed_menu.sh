#!/bin/bash
# The launcher as installed: zoliv and zolmenu copied into a directory of programs, started
# in a directory of menus that holds only zoliv.vrf and ZOLIV.HLP. The menus come up from the
# zolmenu beside zoliv, an item's program runs and the menus come back, and ESC ends it all.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
SRC=${ZOL_SOURCE_DIR:?}
T=$(mktemp -d)
# The tmux server's socket lives in the temporary directory and goes with it.
export TMUX_TMPDIR="$T"
unset TMUX
S=zolinst$$
trap 'tmux kill-session -t $S 2>/dev/null || true; rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; tmux capture-pane -p -t $S 2>/dev/null || true; exit 1; }
waitfor() {  # waitfor <what> <command...>
  local what=$1; shift
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
shows() { tmux capture-pane -p -t $S | grep -q "$1"; }

mkdir "$T/bin" "$T/menus"
cp "$B/zoliv" "$B/zolmenu" "$T/bin/"
cp "$SRC/demo/ZOLIV.HLP" "$T/menus/"
cat > "$T/menus/zoliv.vrf" <<EOF
RESOURCE_BEGIN
SECTION_BEGIN "DOS"
SECTION_BEGIN "ENGLISH"
MENU "Main Menu.text"
"Leave a mark"
MENU_END
MENU "Main Menu.info"
"RUN C:\\BIN\\TOUCH $T/MARK"
MENU_END
SECTION_END
SECTION_END
RESOURCE_END
EOF

tmux new-session -d -s $S -x 80 -y 25 "cd '$T/menus'; '$T/bin/zoliv'; echo \$? > '$T/rc'; sleep 60"
waitfor "the menus from the zolmenu beside zoliv" shows "Leave a mark"
tmux send-keys -t $S Enter
waitfor "the item's program" test -f "$T/MARK"
waitfor "the menus again" shows "Leave a mark"
tmux send-keys -t $S Escape
waitfor "the launcher's end" test -f "$T/rc"
[[ "$(cat "$T/rc")" == 0 ]] || fail "exit code $(cat "$T/rc")"
echo PASS
