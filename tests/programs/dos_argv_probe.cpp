// Writes its arguments, one a line, to the file named by DOS_PROBE_OUT, then ends with the
// exit code DOS_PROBE_EXIT, or by the signal DOS_PROBE_SIGNAL. DOS_PROBE_SIGNAL_PARENT sends
// that signal to the parent first; DOS_PROBE_LINGER seconds pass before it ends.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (const char* out = std::getenv("DOS_PROBE_OUT")) {
    if (FILE* f = std::fopen(out, "w")) {
      for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fclose(f);
    }
  }
  if (const char* sig = std::getenv("DOS_PROBE_SIGNAL_PARENT")) kill(getppid(), std::atoi(sig));
  if (const char* seconds = std::getenv("DOS_PROBE_LINGER")) sleep(static_cast<unsigned>(std::atoi(seconds)));
  if (const char* sig = std::getenv("DOS_PROBE_SIGNAL")) std::raise(std::atoi(sig));
  const char* code = std::getenv("DOS_PROBE_EXIT");
  return code ? std::atoi(code) : 0;
}
