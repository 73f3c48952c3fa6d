# What the benchmark scripts share, sourced by them: the build they measure, made when it is
# missing, and never a sanitizer build (the programs are measured as shipped).
# bench_build <build-dir> <program>...   (programs as paths in the build: zoliv, test-programs/x)
# sets B to the build directory's absolute path; SRC is the source tree.
bench_build() {
  B=$(realpath -m "$1")
  shift
  if [[ -f $B/CMakeCache.txt ]] && grep -q '^ZOL_SANITIZE:BOOL=ON' "$B/CMakeCache.txt"; then
    echo "$B is a sanitizer build; the programs are measured as shipped" >&2
    exit 2
  fi
  local p
  for p in "$@"; do
    if [[ ! -x $B/$p ]]; then
      cmake -S "$SRC" -B "$B" -G Ninja -DZOL_SANITIZE=OFF >/dev/null
      ninja -C "$B" -j6 "${@##*/}" >/dev/null
      return
    fi
  done
}

# bench_menu <name> <text>... -- <what each does>...: one menu of a resource file, on stdout.
bench_menu() {
  local name=$1 line
  shift
  echo "MENU \"$name.text\""
  while [[ $1 != -- ]]; do echo "\"$1\""; shift; done
  shift
  echo 'MENU_END'
  echo "MENU \"$name.info\""
  for line in "$@"; do echo "\"$line\""; done
  echo 'MENU_END'
}

# bench_menus <dir>: the menus on stdin (bench_menu's) as the directory's resource file, and
# a help file of one page.
bench_menus() {
  { echo 'RESOURCE_BEGIN'; echo 'SECTION_BEGIN "DOS"'; echo 'SECTION_BEGIN "ENGLISH"'; cat
    echo 'SECTION_END'; echo 'SECTION_END'; echo 'RESOURCE_END'; } | sed 's/$/\r/' >"$1/zoliv.vrf"
  printf '%s\r\n' '/P:"Main Menu",1' 'The main menu of the benchmark.' '<EOP>' >"$1/ZOLIV.HLP"
}
