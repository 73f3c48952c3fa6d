/*
 * Runs the launcher inside the DOS runtime, whose result becomes the exit code.
 */
#include "dos/runtime.h"
#include "launcher/launcher.h"

int main(int argc, char** argv) {
  return DosRunProgram([&] { return LauncherMain(argc, argv); });
}
