#include <cstdint>

#include "dos/dos_fixture.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "dos/runtime.h"
#include "dos/textfile.h"

namespace {

using RuntimeTest = DosTree;

// A stop deep in the run unwinds to main: the files open on the way are closed with what was
// written to them, the heap blocks held on the way are freed, and main gets the exit code.
TEST_F(RuntimeTest, AStopUnwindsItsOwnersAndGivesMainItsCode) {
  HeapInit(4096);
  uint16_t handle = 0;
  const int code = DosRunProgram([&] {
    TextFile out;
    TextAssign(out, "OUT.TXT");
    ASSERT_EQ(TextRewrite(out), 0);
    handle = out.handle;
    TextWrite(out, "written before the stop");
    const HeapBlock block(1000);
    EXPECT_EQ(MemAvail(), 4096u - 1000);
    RunError(203);
  });
  EXPECT_EQ(code, 203);
  EXPECT_EQ(Read(root_ + "/OUT.TXT"), "written before the stop");
  EXPECT_NE(DosClose(handle), 0) << "the handle is still open";
  EXPECT_EQ(MemAvail(), 4096u);
}

TEST_F(RuntimeTest, ABodyThatReturnsGivesItsOwnResult) {
  EXPECT_EQ(DosRunProgram([] {}), 0);
  EXPECT_EQ(DosRunProgram([] { return 7; }), 7);
  EXPECT_EQ(DosRunProgram([]() -> int { DosExit(1); }), 1);
}

}  // namespace
