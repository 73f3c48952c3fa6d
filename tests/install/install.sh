#!/bin/bash
# The installed tree: `cmake --install` of the build into a fresh prefix holds both programs,
# every file of the demo directory (its scripts executable, the link to the built menu
# program left out) and the manual pages, each of which renders without a warning. Where the
# Debian tools are at hand, the package made by cpack holds the same tree under /usr and
# states its dependencies.
set -euo pipefail
B=${ZOL_BUILD_DIR:?}
SRC=${ZOL_SOURCE_DIR:?}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

P=$T/prefix
cmake --install "$B" --prefix "$P" > "$T/install.log" || { cat "$T/install.log"; fail "cmake --install"; }

for prog in zoliv zolmenu; do
  [[ -f $P/bin/$prog && -x $P/bin/$prog ]] || fail "bin/$prog"
done

demo=$P/share/zoliv/demo
[[ -d $demo ]] || fail "share/zoliv/demo"
for f in "$SRC"/demo/*; do
  name=${f##*/}
  [[ -L $f ]] && continue
  [[ -f $demo/$name && ! -L $demo/$name ]] || fail "demo file $name"
  cmp -s "$f" "$demo/$name" || fail "demo file $name differs"
  if [[ $name == *.sh ]]; then
    [[ -x $demo/$name ]] || fail "demo script $name not executable"
  else
    [[ -x $demo/$name ]] && fail "demo file $name executable"
  fi
done

# Every page of man/ in the section its name ends with, compressed, rendering cleanly.
pages=0
for src in "$SRC"/man/*.[0-9]; do
  page=${src##*/}
  inst=$P/share/man/man${page##*.}/$page.gz
  [[ -f $inst ]] || fail "manual page $page"
  zcat "$inst" | cmp -s - "$src" || fail "installed $page differs from man/$page"
  if command -v groff > /dev/null; then
    warnings=$(zcat "$inst" | groff -man -Tutf8 -ww -z 2>&1)
    [[ -z $warnings ]] || fail "groff on $page: $warnings"
  fi
  if command -v man > /dev/null; then
    out=$(MANWIDTH=80 man -l "$inst" 2> "$T/man.err") || fail "man -l $page: $(cat "$T/man.err")"
    [[ ! -s $T/man.err ]] || fail "man -l $page: $(cat "$T/man.err")"
    grep -q '^NAME' <<< "$out" || fail "man -l $page shows no NAME"
  fi
  pages=$((pages + 1))
done
((pages > 0)) || fail "no manual pages in man/"

# The Debian package, built into the temporary directory.
if command -v dpkg-deb > /dev/null && command -v dpkg-shlibdeps > /dev/null; then
  cpack --config "$B/CPackConfig.cmake" -G DEB -B "$T/pkg" > "$T/cpack.log" 2>&1 \
    || { cat "$T/cpack.log"; fail "cpack -G DEB"; }
  deb=$(ls "$T"/pkg/zoliv_*.deb)
  [[ $(dpkg-deb -f "$deb" Package) == zoliv ]] || fail "package name"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies: $(dpkg-deb -f "$deb")"
  [[ -n $(dpkg-deb -f "$deb" Maintainer) && -n $(dpkg-deb -f "$deb" Description) ]] \
    || fail "maintainer, description"
  dpkg-deb -x "$deb" "$T/root"
  (cd "$P" && find . -type f | sort) > "$T/tree"
  (cd "$T/root/usr" && find . -type f | sort) > "$T/debtree"
  diff "$T/tree" "$T/debtree" || fail "the package's files under /usr differ from the installed tree"
  for f in "$T"/root/usr/share/zoliv/demo/*.sh; do
    [[ -e $f ]] || continue
    [[ -x $f ]] || fail "packaged demo script ${f##*/} not executable"
  done
fi
echo PASS
