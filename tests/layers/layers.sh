#!/usr/bin/env bash
# The layer check (.ci/layers): the repository passes it, and in a small tree it names each
# include and each link that reaches a folder not below its own.
set -euo pipefail
SRC=${ZOL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$SRC/.ci/layers" >"$T/out" || fail "the repository breaks its layers: $(cat "$T/out")"

# A tree of three layers, low to high: low, mid, top.
tree=$T/tree
mkdir -p "$tree/low" "$tree/mid" "$tree/top"
printf '%s\n' '# X' '## Layout' '' '- `low/` — the bottom.' '- `mid/` — the middle.' \
  '- `top/` — the top.' '' '## Next' '- `top/` — not the layout.' >"$tree/README.md"
cat >"$tree/CMakeLists.txt" <<'CM'
zol_subsystem(low)
zol_subsystem(mid zol_low)
zol_subsystem(top zol_mid zol_low)
CM
printf '#include <string>\n#include "low/own.h"\n' >"$tree/low/own.h"
printf '#include "low/own.h"\n#include "mid/a.h"\n' >"$tree/mid/a.cpp"
printf '#include "mid/a.h"\n#include "nothere/x.h"\n' >"$tree/top/t.cpp"
"$SRC/.ci/layers" "$tree" >"$T/out" || fail "a tree that keeps its layers fails: $(cat "$T/out")"

# An include and a link that go up, a link to itself, and a library of no listed folder.
printf '#include "top/t.h"\n' >>"$tree/low/own.h"
printf 'zol_subsystem(mid zol_low zol_top zol_mid)\nzol_subsystem(extra zol_low)\n' \
  >"$tree/CMakeLists.txt"
if "$SRC/.ci/layers" "$tree" >"$T/out"; then fail "the breaks pass: $(cat "$T/out")"; fi
for want in 'low/own.h:3: low/ includes top/t.h' 'CMakeLists.txt:1: mid links zol_top' \
    'CMakeLists.txt:1: mid links zol_mid' 'CMakeLists.txt:2: extra/ is not listed'; do
  grep -qF "$want" "$T/out" || fail "not reported: $want (got: $(cat "$T/out"))"
done
[ "$(wc -l <"$T/out")" -eq 4 ] || fail "more than the four breaks: $(cat "$T/out")"
echo "layers: ok"
