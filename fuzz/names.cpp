// DOS names: any bytes as a name, resolved against a small tree in the temporary directory,
// with every drive letter mapped inside it so that no name reaches the rest of the host.
// Found names go back to DOS form; a name is also searched for as a pattern.
#include <sys/stat.h>

#include <filesystem>

#include "dos/files.h"
#include "dos/internal.h"
#include "fuzz/harness.h"

namespace {

void MakeTree() {
  const std::string& root = FuzzTempDir::Path();
  namespace fs = std::filesystem;
  fs::create_directories(root + "/Sub/deeper");
  fs::create_directories(root + "/sub");
  fs::create_directories(root + "/d/E");
  for (const char* f : {"/FILE.TXT", "/file.txt", "/Sub/read.me", "/Sub/deeper/x", "/d/E/NUL.txt"})
    FuzzWriteFile((root + f).c_str(), "x");
  for (char d = 'A'; d <= 'Z'; ++d) {
    const std::string key = std::string("ZOLPC_DRIVE_") + d;
    const std::string value = d == 'C' ? root : d == 'D' ? root + "/d" : root + "/Sub";
    setenv(key.c_str(), value.c_str(), 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (MakeTree(), true);
  (void)ready;
  const FuzzTempDir inTemp;
  const std::string_view name = FuzzBytes(data, size).rest;
  const DosName r = DosResolve(name);
  if (r.error == 0) {
    if (DosHostToDos(r.hostPath).empty()) std::abort();  // every drive holds its own names
  } else if (r.error != 2 && r.error != 3 && r.error != 15) {
    std::abort();
  }
  DosSearchRec rec;
  (void)DosFindFirst(name, 0x37, rec);  // any answer will do: it must only not crash
  return 0;
}
