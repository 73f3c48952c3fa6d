#!/bin/sh
# This month's calendar, for the "Calendar of this month" item: cal where it is installed,
# else a month drawn from date alone.
if command -v ncal >/dev/null 2>&1; then exec ncal -b; fi
if command -v cal >/dev/null 2>&1; then exec cal; fi
year=$(date +%Y); month=$(date +%m); today=$(date +%-d)
first=$(date -d "$year-$month-01" +%w)
days=$(date -d "$year-$month-01 +1 month -1 day" +%-d)
printf '    %s\nSu Mo Tu We Th Fr Sa\n' "$(date +'%B %Y')"
col=0
while [ $col -lt "$first" ]; do printf '   '; col=$((col + 1)); done
d=1
while [ $d -le "$days" ]; do
  if [ $d -eq "$today" ]; then printf '\033[7m%2d\033[0m ' $d; else printf '%2d ' $d; fi
  col=$((col + 1)); [ $col -eq 7 ] && { echo; col=0; }
  d=$((d + 1))
done
echo
