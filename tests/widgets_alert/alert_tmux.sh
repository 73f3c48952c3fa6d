#!/usr/bin/env bash
# An alert in a real terminal: "a" opens the file-exists alert of the demo program; the arrow
# keys move the current button, Enter chooses it, a hot key chooses at once, and an SGR mouse
# click on a button chooses that one. The demo writes the button number into its window.
set -euo pipefail
P="$ZOL_BUILD_DIR/test-programs/alert_help_demo"
source "$ZOL_SOURCE_DIR/tests/tmux.bash"

session "env LANG=C.UTF-8 ZOLPC_COLORS=24bit $P; echo rc=\$?; sleep 60"
waitfor "a: alert"

# The box (20, 7)-(60, 17) with its buttons on row 15.
keys a
waitfor "The file already exists"
[[ "$(row 15)" == *"║Overwrite ║ ║Append  ║ ║Cancel  ║"* ]] || fail "buttons: $(row 15)"
keys Right Right Right Left Enter
gone "The file already exists"
waitfor "Result: 3"

keys a
waitfor "The file already exists"
keys a
waitfor "Result: 2"

# A left click on the Overwrite button (columns 23-34, rows 14-16), pressed and released.
keys a
waitfor "The file already exists"
click 0 28 16
waitfor "Result: 1"

keys a
waitfor "The file already exists"
keys Escape
waitfor "Result: -1"

keys q
waitfor "rc=0"
echo ok
