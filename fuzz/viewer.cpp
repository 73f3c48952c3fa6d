// The file viewer: a byte that picks the read to fail (0: none), then any bytes as a text
// file, loaded into the viewer's 800 slots, then shown in the viewer until ESC.
#include <new>

#include "dos/heap.h"
#include "dos/textfile.h"
#include "fuzz/harness.h"
#include "viewer/file_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzTempDir inTemp;
  FuzzStartPc(true);
  FuzzTypeKeys("");
  FuzzBytes in(data, size);
  FuzzReadFault(in.Byte());
  FuzzWriteFile("VIEW.TXT", in.rest);
  FuzzRun([] {
    {
      TextFile file;
      TextAssign(file, "VIEW.TXT");
      if (TextReset(file) != 0) std::abort();
      const HeapBlock block(kViewerBufferSize);
      auto* slots = static_cast<PString80*>(block.get());
      for (int i = 0; i < kViewerMaxLines; ++i) new (&slots[i]) PString80();
      const uint16_t n = ViewerLoadLines(file, TMenuItems(slots, kViewerMaxLines));
      if (n < 1 || n > kViewerMaxLines) std::abort();
    }  // the file closed and the lines freed before the viewer loads them again
    FileViewer("VIEW.TXT", "");
  });
  FuzzReadFault(0);
  return 0;
}
