#pragma once
// A statement run as the programs' main runs it, for death tests: a stop (DosExit, WFatal,
// FTFatal, a run-time error) ends the process with its exit code; a statement that returns
// lets the process live on, and the death test says so.

#include <cstdlib>

#include "dos/runtime.h"

template <class F>
void RunAsProgram(F&& body) {
  try {
    body();
  } catch (const DosExitStop& stop) {
    std::exit(stop.code);
  }
}
#define AS_PROGRAM(...) RunAsProgram([&] { __VA_ARGS__; })
