#include <gtest/gtest.h>

#include "dos/heap.h"
#include "as_program.h"

TEST(Heap, FiguresFollowAllocationsAndFrees) {
  HeapInit(1000);
  EXPECT_EQ(MemAvail(), 1000u);
  EXPECT_EQ(MaxAvail(), 1000u);
  void* a = GetMem(100);  // sizes go in 8-byte steps: 104
  void* b = GetMem(200);
  void* c = GetMem(50);   // 56
  EXPECT_EQ(MemAvail(), 1000u - 104 - 200 - 56);
  FreeMem(b, 200);
  EXPECT_EQ(MemAvail(), 1000u - 104 - 56);
  EXPECT_EQ(MaxAvail(), 1000u - 104 - 200 - 56);  // the hole is smaller than the tail
  // First fit: the hole takes a block that fits.
  void* d = GetMem(150);
  EXPECT_EQ(d, b);
  FreeMem(d, 150);
  // Freeing the neighbours merges the three into one block again, then with the tail.
  FreeMem(a, 100);
  EXPECT_EQ(MaxAvail(), 1000u - 104 - 200 - 56);
  EXPECT_EQ(MemAvail(), 1000u - 56);
  FreeMem(c, 50);
  EXPECT_EQ(MaxAvail(), 1000u);
  EXPECT_EQ(MemAvail(), 1000u);
}

TEST(Heap, FreeInAnyOrderCoalesces) {
  HeapInit(4096);
  void* p[8];
  for (auto& q : p) q = GetMem(64);
  for (int i : {3, 1, 7, 5, 0, 2, 6, 4}) FreeMem(p[i], 64);
  EXPECT_EQ(MaxAvail(), 4096u);
}

TEST(Heap, TryGetMemAndHeapNewWhenFull) {
  HeapInit(64);
  EXPECT_EQ(TryGetMem(65), nullptr);
  EXPECT_EQ(TryGetMem(0xFFFFFFFFu), nullptr);
  struct Rec { int a[4]; };
  Rec* r = TryHeapNew<Rec>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(MemAvail(), 64u - 16);
  HeapDispose(r);
  EXPECT_EQ(MemAvail(), 64u);
}

TEST(HeapDeathTest, ExhaustionIsRunError203) {
  EXPECT_EXIT(
      AS_PROGRAM({
        HeapInit(1024);
        GetMem(1000);
        GetMem(100);
      }),
      ::testing::ExitedWithCode(203), "");
}

TEST(HeapDeathTest, FreeingForeignMemoryIsRunError204) {
  EXPECT_EXIT(
      AS_PROGRAM({
        HeapInit(1024);
        static char other[16];
        FreeMem(other, 16);
      }),
      ::testing::ExitedWithCode(204), "");
  EXPECT_EXIT(
      AS_PROGRAM({
        HeapInit(1024);
        void* p = GetMem(64);
        FreeMem(p, 64);
        FreeMem(p, 64);  // twice
      }),
      ::testing::ExitedWithCode(204), "");
}

// A block given back as its owner goes, when the arena it came from was made anew meanwhile,
// is no stop: a destructor that stops would end the program with no way out.
TEST(HeapDeathTest, AnOwnedBlockOfAnOldArenaGoesQuietly) {
  EXPECT_EXIT(
      AS_PROGRAM({
        HeapInit(1024);
        { const HeapBlock block(64); HeapInit(2048); }
        DosExit(MemAvail() == 2048 ? 7 : 1);
      }),
      ::testing::ExitedWithCode(7), "");
}

TEST(HeapDeathTest, DefaultSizeComesFromTheSetting) {
  // A fresh process, so that the arena is made for the first time there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ZOLPC_HEAP", "300000", 1);
        bool ok = MemAvail() == 300000;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // A value out of the range that works, or no number, is said with the program's name and
  // the default taken.
  for (const char* v : {"0", "-1", "abc", "16384", "262143", "1073741825", "99999999999"}) {
    EXPECT_EXIT(
        {
          setenv("ZOLPC_HEAP", v, 1);
          std::exit(MemAvail() == 500000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "^dos_tests: ZOLPC_HEAP=" + std::string(v) +
            " ignored: not a number of bytes from 262144 to 1073741824\n$")
        << v;
  }
  EXPECT_EXIT(
      {
        setenv("ZOLPC_HEAP", "262144", 1);
        std::exit(MemAvail() == 262144 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// Under AddressSanitizer the arena guards its blocks: a byte past the size asked for (still
// inside its 8-byte step) and a block used after it was freed are reported. The free blocks'
// own bookkeeping stays usable.
TEST(HeapDeathTest, SanitizerSeesOverrunAndUseAfterFree) {
#if defined(__SANITIZE_ADDRESS__)
  HeapInit(1024);
  auto* a = static_cast<volatile uint8_t*>(GetMem(13));
  auto* b = static_cast<volatile uint8_t*>(GetMem(16));
  a[12] = 1;
  b[15] = 1;
  EXPECT_DEATH(a[13] = 1, "AddressSanitizer");
  FreeMem(const_cast<uint8_t*>(b), 16);
  EXPECT_DEATH(b[8] = 1, "AddressSanitizer");
  FreeMem(const_cast<uint8_t*>(a), 13);
  EXPECT_EQ(MaxAvail(), 1024u);
  EXPECT_EQ(GetMem(1024), a);  // the whole arena, merged, may be used again
  a[1023] = 1;
#else
  GTEST_SKIP() << "built without AddressSanitizer";
#endif
}
