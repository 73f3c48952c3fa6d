#!/bin/bash
# Every item of the demo menus: each RUN and WAIT program runs, as the launcher starts it, on
# a terminal (a tmux pane) in a copy of the demo directory, and ends with exit code 0 without
# "No such file" in its output; each VIEW names a file of the demo, each MENU a menu of it.
# Then the items that once named GUIDE.TXT for guide.txt, end to end through zoliv.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
source "$ZOL_SOURCE_DIR/tests/tmux.bash"
D=$T/demo
cp -r "$ZOL_SOURCE_DIR/demo" "$D"
vrf=$D/zoliv.vrf

# The action lines, in order, each menu's after a line "#<menu>".
actions=$(sed -n 's/\r$//; /^MENU ".*\.info"/,/^MENU_END/{/^MENU_END/d; s/^MENU "\(.*\)\.info"/#\1/; s/^\t*"\(.*\)"$/\1/; p}' "$vrf")
[[ $(grep -c . <<< "$actions") -gt 30 ]] || fail "the demo's action lines were not read: $actions"

# The table: a line "<program> <arguments>" for each program, run by a driver in a pane,
# which notes each exit code and keeps each output.
: > "$T/table"
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  read -r word rest <<< "$line"
  case ${word^^} in
    RUN | WAIT)
      read -r program args <<< "$rest"
      # A DOS name: C: is the root, names match without regard to case (the demo's are in
      # lower case).
      if [[ $program == [Cc]:* ]]; then host=${program:2}; host=${host//\\//}; host=${host,,}
      else host=./${program,,}; fi
      [[ $host == ./edit.sh ]] && host="env VISUAL=true ./edit.sh"
      echo "$host $args" >> "$T/table" ;;
    VIEW) ls "$D" | grep -qx -- "$rest" || fail "VIEW $rest: no such file in the demo" ;;
    MENU) grep -q "^MENU \"$rest.text\"" "$vrf" || fail "MENU $rest: no such menu" ;;
    PROMPT) ;;  # the user's interactive shell
    *) fail "unknown action: $line" ;;
  esac
done <<< "$actions"

{
  echo '#!/bin/bash'
  echo "cd '$D'"
  echo 'n=0'
  echo 'while IFS= read -r cmd; do'
  echo '  n=$((n + 1))'
  echo "  eval \"\$cmd\" > '$T/out.'\$n 2>&1 < /dev/tty"
  echo "  echo \"\$? \$cmd\" >> '$T/results'"
  echo "done < '$T/table'"
  echo "echo done >> '$T/results'"
} > "$T/driver.sh"
chmod +x "$T/driver.sh"
sized_session 80 25 "$D" "$T/driver.sh; sleep 60"
for _ in $(seq 300); do grep -q '^done' "$T/results" 2> /dev/null && break; sleep 0.1; done
grep -q '^done' "$T/results" || fail "the table did not finish"
n=0
while IFS= read -r result; do
  [[ $result == done ]] && break
  n=$((n + 1))
  [[ $result == "0 "* ]] || fail "exit code: $result: $(head -3 "$T/out.$n")"
  if grep -qi "no such file" "$T/out.$n"; then fail "$result: $(grep -i 'no such file' "$T/out.$n")"; fi
done < "$T/results"
((n == $(wc -l < "$T/table"))) || fail "only $n of the programs ran"

# End to end: the text tools count and number the lines of guide.txt.
lines=$(wc -l < "$D/guide.txt")
ln -s "$B/zolmenu" "$D/zolmenu"
sized_session 80 25 "$D" "env TERM=xterm-256color LANG=C.UTF-8 $B/zoliv; sleep 60"
waitfor "Text tools"
keys Down Down Down Down Down Enter
waitfor "Count the lines"
keys Enter
waitfor "Press a key to continue"
waitfor "^$lines guide.txt"
keys Space
waitfor "Text tools"
keys Down Down Down Down Down Enter
waitfor "Show the guide"
keys Down Enter
waitfor "Press a key to continue"
waitfor "^ *$((lines - 10))  *line"  # the end of the numbered file, above the prompt
if screen | grep -qi "no such file"; then fail "no such file: $(screen)"; fi
keys Space
waitfor "Text tools"
echo ok
