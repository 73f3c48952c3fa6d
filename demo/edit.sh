#!/bin/sh
# The user's editor on NOTES.TXT in this directory, for the "Edit a note" item: $VISUAL or
# $EDITOR, else the first of the usual editors that is installed.
for e in "$VISUAL" "$EDITOR" editor nano vim vi; do
  [ -n "$e" ] && command -v "${e%% *}" >/dev/null 2>&1 && exec $e NOTES.TXT
done
echo "No editor is installed here (set EDITOR to choose one)."
echo "Press a key to go back to the menus."
read -r _ 2>/dev/null
