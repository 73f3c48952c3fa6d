#!/bin/sh
# Which shell is in use, for the "Shell in use" item.
echo "Login shell: ${SHELL:-unknown}"
[ -n "$SHELL" ] && "$SHELL" --version 2>/dev/null | head -1
