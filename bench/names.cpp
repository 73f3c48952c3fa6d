// DOS names resolved as the launcher resolves a program's: spelt exactly as on disk (one
// lstat a component, the floor), and in upper case as DOS programs give them, in /usr/bin
// and in a directory of 5,000 files. The upper-case figures should stay near the floor: a
// directory is read once and remembered while it is unchanged.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dos/files.h"

namespace {

void Resolve(benchmark::State& state, const std::string& name) {
  for (auto _ : state) benchmark::DoNotOptimize(DosResolve(name));
}

// A directory of 5,000 empty files and the program, old enough to be remembered.
const std::string& LargeDirectory() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/zolnamesXXXXXX";
    std::string d = mkdtemp(tmpl);
    for (int i = 0; i < 5000; ++i)
      std::fclose(std::fopen((d + "/file" + std::to_string(i) + ".txt").c_str(), "w"));
    std::fclose(std::fopen((d + "/program").c_str(), "w"));
    sleep(3);
    std::atexit([] { std::filesystem::remove_all(dir); });
    return d;
  }();
  return dir;
}

void BM_ExactSpelling(benchmark::State& state) { Resolve(state, "C:\\usr\\bin\\true"); }
void BM_UpperCaseInUsrBin(benchmark::State& state) { Resolve(state, "C:\\USR\\BIN\\TRUE"); }
void BM_UpperCaseIn5000Files(benchmark::State& state) {
  Resolve(state, "C:" + LargeDirectory() + "\\PROGRAM");
}
void BM_MissingIn5000Files(benchmark::State& state) {
  Resolve(state, "C:" + LargeDirectory() + "/ZOLMENU.EXE");
}

}  // namespace

BENCHMARK(BM_ExactSpelling);
BENCHMARK(BM_UpperCaseInUsrBin);
BENCHMARK(BM_UpperCaseIn5000Files);
BENCHMARK(BM_MissingIn5000Files);
