#!/usr/bin/env bash
# Printing from the viewer in a real terminal, where it could destroy or lose data: an
# overwrite and an append that meet a full disk (a file size limit) leave the file as it was
# and say so; the file being viewed is refused as the output; a pipe without a reader is the
# error alert; a log of 15,817 lines is printed whole, long lines and tabs included, into a
# file named by a Linux path, and the message line says that only 800 lines are shown; a file
# that changes or goes between viewing and printing is the error alert; a pipe viewed prints
# the lines it gave, and the success alert says how many. Every run ends with exit code 0.
set -euo pipefail
source "$ZOL_SOURCE_DIR/tests/tmux.bash"
P="$ZOL_BUILD_DIR/test-programs/view_file"

# view <file> [limit]: the viewer on the file, under a file size limit in bytes when given
# (the signal of the limit ignored, so that a write beyond it fails as on a full disk).
view() {
  session "trap '' XFSZ; env LANG=C.UTF-8 ${2:+prlimit --fsize=$2} $P $1; echo rc=\$?; sleep 60"
  waitfor "<ESC> exits"
}
# print <name>: F5, the name typed over the entry, Enter.
print() {
  keys F5
  waitfor "Enter File or Printer to print to below"
  keys C-y
  keys -l "$1"
  keys Enter
}
answer() {
  waitfor "$1"
  keys "${2:-Enter}"
  gone "$1"
}
ends() {
  keys Escape
  waitfor "rc=0"
}
# What printing the lines of a file gives: CR LF line ends, a form feed and a line end after
# every 55th line, one last form feed.
printout() {
  awk '{ printf "%s\r\n", $0; if (NR % 55 == 0) printf "\f\r\n" } END { printf "\f" }' "$1"
}
seq -f "Line %g" 1 600 > "$T/notes.txt"  # 6 kB of printout

# Overwrite and append on a full disk: the error alert, and the file as it was, byte for byte
# (the Ctrl-Z that an append writes over included); nothing left beside it.
for way in O A; do
  printf 'old text\r\n\x1a' > "$T/OLD.TXT"
  cp "$T/OLD.TXT" "$T/old.copy"
  view notes.txt 4096
  print OLD.TXT
  answer "The file already exists" "$way"
  waitfor "printing to OLD.TXT."
  screen | grep -q "Printed Successfully" && fail "$way: success on a full disk"
  keys Enter
  gone "printing to OLD.TXT."
  keys Escape
  ends
  cmp "$T/OLD.TXT" "$T/old.copy" || fail "$way: the file changed: $(od -c "$T/OLD.TXT" | head -3)"
  [ -z "$(find "$T" -name '.OLD.TXT*')" ] || fail "$way: a temporary file is left"
done

# Overwrite with room: the whole printout, in the file's place, with its mode.
chmod 640 "$T/OLD.TXT"
view notes.txt
print OLD.TXT
answer "The file already exists" O
answer "Printed Successfully"
ends
cmp "$T/OLD.TXT" <(printout "$T/notes.txt") || fail "overwrite: the printout differs"
[ "$(stat -c %a "$T/OLD.TXT")" = 640 ] || fail "overwrite: mode $(stat -c %a "$T/OLD.TXT")"

# The file being viewed, under another spelling, cannot be the output.
cp "$T/notes.txt" "$T/notes.copy"
view notes.txt
print "./NOTES.TXT"
answer "is the file being viewed"
waitfor "Enter File or Printer to print to below"
keys Escape
ends
cmp "$T/notes.txt" "$T/notes.copy" || fail "the viewed file was printed onto"

# A pipe without a reader: the error alert, never the success alert.
mkfifo "$T/OUT.PIP"
view notes.txt
print OUT.PIP
waitfor "printing to OUT.PIP."
screen | grep -q "Printed Successfully" && fail "success for a pipe without a reader"
keys Enter
keys Escape
ends

# A log of 15,817 lines, some long and with tabs: the message line says how many lines it
# has, and the printout into a file named by its Linux path is the whole file.
awk 'BEGIN { for (i = 1; i <= 15817; i++) {
  if (i % 1000 == 0) { printf "long %d\t", i; for (j = 0; j < 300; j++) printf "x"; printf "\n" }
  else printf "log line %d\ttab\n", i } }' > "$T/big.log"
mkdir "$T/sub"
view big.log
waitfor "The file has 15817 lines: the first 800 are shown"
print "$T/sub/out.txt"
answer "Printed Successfully"
ends
cmp "$T/sub/out.txt" <(printout "$T/big.log") || fail "the log's printout differs"

# Changed, then gone, between viewing and printing: the error alert each time, and no file.
view notes.txt
echo "one more" >> "$T/notes.txt"
print CHANGED.TXT
answer "The file shown changed"
rm "$T/notes.txt"
print CHANGED.TXT
answer "The file shown changed"
keys Escape
ends
[ ! -e "$T/CHANGED.TXT" ] || fail "a file was left by a failed printout"

# A pipe, which cannot be read again: the lines it gave, and their number in the alert.
mkfifo "$T/in.pipe"
(seq -f "piped %g" 1 1000 > "$T/in.pipe" &)
view in.pipe
waitfor "The file goes on: only its first 800 lines are shown"
print PIPED.TXT
answer "the 800 lines read"
ends
cmp "$T/PIPED.TXT" <(seq -f "piped %g" 1 800 | printout /dev/stdin) || fail "the pipe's printout"
echo ok
