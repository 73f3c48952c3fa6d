#!/bin/bash
# The installed tree: `cmake --install` of the build into a fresh prefix holds both programs,
# every file of the demo directory (its scripts executable, the link to the built menu
# program left out) and the manual pages, each of which renders without a warning, and not the
# Debian package's own files. Where the Debian tools are at hand, the package made by cpack
# holds the same tree under /usr with those files, and states its dependencies.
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
# The Debian package's own files (copyright, changelog, lintian overrides) go into it only.
[[ ! -e $P/share/doc && ! -e $P/share/lintian ]] || fail "Debian files under $P/share: $(ls "$P/share")"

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

# The installed programs' own words: usage and version on standard output with 0, without a
# terminal; -c (a login shell asked to run a command) refused on standard error with 1.
for prog in zoliv zolmenu; do
  out=$("$P/bin/$prog" --help < /dev/null 2> "$T/err") || fail "$prog --help: exit code $?"
  [[ $out == "Usage: $prog "* && ! -s $T/err ]] || fail "$prog --help: $out $(cat "$T/err")"
  for word in /m /ng ZOLPC_COLORS; do grep -qF -- "$word" <<< "$out" || fail "$prog --help lacks $word"; done
  out=$("$P/bin/$prog" --version < /dev/null) || fail "$prog --version: exit code $?"
  [[ $out == "$prog 1.1" ]] || fail "$prog --version: $out"
done
grep -qF -- '--check' <<< "$("$P/bin/zolmenu" --help)" || fail "zolmenu --help lacks --check"
rc=0
out=$(setsid "$P/bin/zoliv" -c "touch $T/ran" < /dev/null 2> "$T/err") || rc=$?
[[ $rc == 1 && -z $out && ! -e $T/ran && $(wc -l < "$T/err") == 1 ]] \
  || fail "zoliv -c: exit code $rc, output [$out], errors [$(cat "$T/err")]"

# A menu program in a directory that others may write is not run; the installed one is.
mkdir -m 777 "$T/shared"
printf '#!/bin/sh\ntouch %s/ran\n' "$T" > "$T/shared/zolmenu"
chmod 755 "$T/shared/zolmenu"
(cd "$T/shared" && setsid "$P/bin/zoliv" < /dev/null > /dev/null 2> "$T/err") || true
[[ ! -e $T/ran ]] || fail "the menu program of a directory others may write was run"
grep -q "zolmenu in this directory not run: others may change the directory; running $P/bin/zolmenu" "$T/err" \
  || fail "no word of the refusal: $(cat "$T/err")"

# The Debian package, built into the temporary directory.
if command -v dpkg-deb > /dev/null && command -v dpkg-shlibdeps > /dev/null; then
  cpack --config "$B/CPackConfig.cmake" -G DEB -B "$T/pkg" > "$T/cpack.log" 2>&1 \
    || { cat "$T/cpack.log"; fail "cpack -G DEB"; }
  deb=$(ls "$T"/pkg/zoliv_*.deb)
  [[ $(dpkg-deb -f "$deb" Package) == zoliv ]] || fail "package name"
  # Static programs need no library; a build that links them dynamically (the sanitizers)
  # states the C library it needs.
  if readelf -d "$P/bin/zolmenu" "$P/bin/zoliv" | grep -q NEEDED; then
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies: $(dpkg-deb -f "$deb")"
  fi
  [[ -n $(dpkg-deb -f "$deb" Maintainer) && -n $(dpkg-deb -f "$deb" Description) ]] \
    || fail "maintainer, description"
  dpkg-deb -x "$deb" "$T/root"
  # The installed tree, and the package's own files, which only the package has.
  { (cd "$P" && find . -type f)
    printf '%s\n' ./share/doc/zoliv/changelog.Debian.gz ./share/doc/zoliv/copyright \
      ./share/lintian/overrides/zoliv; } | sort > "$T/tree"
  (cd "$T/root/usr" && find . -type f | sort) > "$T/debtree"
  diff "$T/tree" "$T/debtree" || fail "the package's files under /usr differ from the installed tree"
  # The directory of shared menus: a README, a conffile, and no menus.
  [[ $(cd "$T/root" && find etc -type f) == etc/zoliv/README ]] \
    || fail "files under /etc: $(cd "$T/root" && find etc)"
  [[ $(dpkg-deb -I "$deb" conffiles) == /etc/zoliv/README ]] || fail "conffiles: $(dpkg-deb -I "$deb" conffiles)"
  for f in "$T"/root/usr/share/zoliv/demo/*.sh; do
    [[ -e $f ]] || continue
    [[ -x $f ]] || fail "packaged demo script ${f##*/} not executable"
  done
  # The package as released (a build of its own, with the release flags): nothing that
  # lintian calls an error or a warning, nor any note (hardening included).
  if command -v lintian > /dev/null; then
    cmake -S "$SRC" -B "$T/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOL_TESTS=OFF \
      -DZOL_BENCH=OFF > "$T/release.log" 2>&1 && cmake --build "$T/release" -j 4 >> "$T/release.log" 2>&1 \
      && cpack --config "$T/release/CPackConfig.cmake" -G DEB -B "$T/relpkg" >> "$T/release.log" 2>&1 \
      || { tail -20 "$T/release.log"; fail "the release package"; }
    deb=$(ls "$T"/relpkg/zoliv_*.deb)
    for prog in zoliv zolmenu; do
      # static-pie: position-independent (type DYN) with no dynamic loader to name
      readelf -h "$T/release/$prog" | grep -q 'Type: *DYN' && ! readelf -l "$T/release/$prog" | grep -q INTERP \
        || fail "release $prog is not static-pie"
    done
    [[ -z $(dpkg-deb -f "$deb" Depends) ]] || fail "release package depends: $(dpkg-deb -f "$deb" Depends)"
    lintian -I --pedantic --fail-on error,warning "$deb" > "$T/lintian" 2>&1 \
      || fail "lintian: $(cat "$T/lintian")"
    if grep -E '^[EWIP]: ' "$T/lintian"; then fail "lintian notes: $(cat "$T/lintian")"; fi
  fi
  # Installed as root where no zoliv package is: listed in /etc/shells, /etc/zoliv made with
  # its README, and neither once purged.
  if [[ $EUID == 0 ]] && command -v dpkg > /dev/null && ! dpkg -s zoliv > /dev/null 2>&1; then
    dpkg -i "$deb" > "$T/dpkg.log" 2>&1 || { dpkg --purge zoliv > /dev/null 2>&1; fail "dpkg -i: $(cat "$T/dpkg.log")"; }
    listed=$(grep -cx /usr/bin/zoliv /etc/shells || true)
    [[ -f /etc/zoliv/README && ! -e /etc/zoliv/zoliv.vrf ]] || { dpkg --purge zoliv > /dev/null 2>&1; fail "/etc/zoliv after the install"; }
    dpkg --purge zoliv > "$T/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$T/dpkg.log")"
    [[ ! -e /etc/zoliv ]] || fail "/etc/zoliv left after the purge"
    [[ $listed == 1 ]] || fail "/etc/shells after the install: $listed lines of /usr/bin/zoliv"
    ! grep -qx /usr/bin/zoliv /etc/shells || fail "/usr/bin/zoliv still in /etc/shells after the purge"
  fi
fi
echo PASS
