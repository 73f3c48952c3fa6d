// Lockable memory blocks and region stores.
#include <cstring>
#include <vector>

#include "fixture.h"
#include "as_program.h"
#include "win/region.h"
#include "win/screen.h"
#include "win/vmem.h"

namespace {

// Drives lockable heap blocks and the region stores built on them, directly against the text
// memory at B800. A store is allocated for a rectangle, read from the screen, written back as
// often as needed, then freed. The fixture sets the screen size by hand instead of pushing a
// screen, and the expected corners depend on it. Refused sizes and missing stores end the program
// with exit code 1, so those cases run in child processes.
class RegionTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    WSettings.WScreenCols = 80;
    WSettings.WScreenRows = 25;
    WSettings.WMouseOn = false;
  }
};

// A negative coordinate n becomes size + 1 + n, so on 80 columns -10 gives 81 - 10 = 71 and -1
// gives 80. Each axis is put in order on its own, and nothing is clamped.
TEST_F(RegionTest, RectangleRuleCountsFromTheEdgesAndOrdersCorners) {
  struct Case {
    int16_t in[4];
    int16_t out[4];
  } cases[] = {
      {{-10, -5, -1, -1}, {71, 21, 80, 25}},
      {{10, 5, 1, 1}, {1, 1, 10, 5}},
      {{2, -23, 79, -4}, {2, 3, 79, 22}},
      {{0, 30, 90, 0}, {0, 0, 90, 30}},  // zero and beyond the screen stay
  };
  for (const Case& c : cases) {
    int16_t x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    WNormRect(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int16_t>{x1, y1, x2, y2}),
              (std::vector<int16_t>{c.out[0], c.out[1], c.out[2], c.out[3]}))
        << c.in[0] << "," << c.in[1] << "," << c.in[2] << "," << c.in[3];
  }
}

TEST_F(RegionTest, BlocksLeaveTheReserveFree) {
  const uint32_t largest = MaxAvail();
  // This would leave 1023 bytes free, one short of the 1024-byte reserve.
  EXPECT_EQ(VMemAlloc(0, largest - 1023), nullptr);
  EXPECT_EQ(MaxAvail(), largest) << "a refused block allocates nothing";
  // Adding the reserve to this size in 32 bits would wrap to 1008, which looks small enough to
  // fit.
  EXPECT_EQ(VMemAlloc(0, 0xFFFFFFF0u), nullptr) << "a size near 4 GB must not wrap the test";

  TVMemHandle* h = VMemAlloc(0, largest - 1024);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->size, largest - 1024);
  EXPECT_EQ(VMemLock(h), h->data);
  EXPECT_EQ(VMemLock(h), h->data);
  VMemUnlock(h);
  // Locks are counted, so two locks and one unlock leave one. The block is then freed while still
  // locked, and its memory must come back in full.
  EXPECT_EQ(h->lockCount, 1);
  VMemFree(h);
  EXPECT_EQ(MaxAvail(), largest);

  EXPECT_EQ(VMemLock(nullptr), nullptr);
  VMemFree(nullptr);
}

TEST_F(RegionTest, ReadThenWriteRestoresCellsExactly) {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) Put(col, row, static_cast<uint8_t>(col + row), static_cast<uint8_t>(row * 7 + col));
  std::vector<uint8_t> before(RealPtr(0xB800, 0), RealPtr(0xB800, 0) + 4000);

  TRegionStore* full = WRegionStoreAlloc(0, 1, 1, -1, -1);
  EXPECT_EQ(full->Store->size, 4000u);
  TRegionStore* part = WRegionStoreAlloc(0, 30, 20, 5, 3);
  EXPECT_EQ((std::vector<int16_t>{part->X1, part->Y1, part->X2, part->Y2}),
            (std::vector<int16_t>{5, 3, 30, 20}));
  WRegoinStoreRead(full);
  WRegoinStoreRead(part);
  std::memset(RealPtr(0xB800, 0), 0, 4000);
  WRegionStoreWrite(part);
  EXPECT_EQ(Char(5, 3), before[2 * (2 * 80 + 4)]);
  EXPECT_EQ(Char(4, 3), 0) << "only the rectangle is written";
  WRegionStoreWrite(full);
  WRegionStoreWrite(full);  // a store may be written again
  EXPECT_EQ(std::vector<uint8_t>(RealPtr(0xB800, 0), RealPtr(0xB800, 0) + 4000), before);
  WRegionStoreFree(part);
  WRegionStoreFree(full);
}

TEST_F(RegionTest, CellsOffTheScreenAreNotCopied) {
  Put(80, 25, 'X', 0x1E);
  Put(79, 24, 'Y', 0x2F);
  TRegionStore* rs = WRegionStoreAlloc(0, 79, 24, 90, 30);
  // The block covers the whole rectangle, 12 columns by 7 rows or 168 bytes, although only 2 * 2
  // of its cells are on the screen.
  EXPECT_EQ(rs->Store->size, 2u * 12 * 7);
  WRegoinStoreRead(rs);
  Put(80, 25, ' ', 0);
  Put(79, 24, ' ', 0);
  WRegionStoreWrite(rs);
  EXPECT_EQ(Char(80, 25), 'X');
  EXPECT_EQ(Attr(79, 24), 0x2F);
  WRegionStoreFree(rs);

  // Left of the screen: the rule leaves column -19, and the columns on the screen are kept.
  Put(1, 2, 'L', 0x1A);
  Put(10, 3, 'R', 0x3B);
  rs = WRegionStoreAlloc(0, -100, 2, 10, 3);
  // 81 - 100 = -19, so the columns run from -19 to 10, which makes 30 with column 0 counted.
  EXPECT_EQ(rs->X1, -19);
  EXPECT_EQ(rs->Store->size, 2u * 30 * 2);
  WRegoinStoreRead(rs);
  Put(1, 2, ' ', 0);
  Put(10, 3, ' ', 0);
  WRegionStoreWrite(rs);
  EXPECT_EQ(Char(1, 2), 'L');
  EXPECT_EQ(Attr(10, 3), 0x3B);
  WRegionStoreFree(rs);
}

TEST_F(RegionTest, SixteenBitSizesAreKept) {
  // 16383 cells still fit in the signed 16-bit size.
  TRegionStore* rs = WRegionStoreAlloc(0, 1, 1, 16383, 1);
  EXPECT_EQ(rs->Store->size, 32766u);
  WRegionStoreFree(rs);
}

using RegionDeathTest = RegionTest;

TEST_F(RegionDeathTest, SixteenThousandCellsAreRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 16384 cells make the 16-bit size negative; 32768 cells wrap it round to 0.
  for (int16_t rows : {1, 2})
    EXPECT_EXIT(AS_PROGRAM(WRegionStoreAlloc(0, 1, 1, 16384, rows)), testing::ExitedWithCode(1), "") << rows;
  // Neither side is large here; the product, 16384 cells or 32768 bytes, is what exceeds the
  // signed 16-bit limit of 32767.
  EXPECT_EXIT(AS_PROGRAM(WRegionStoreAlloc(0, 1, 1, 128, 128)), testing::ExitedWithCode(1), "");
}

TEST_F(RegionDeathTest, MissingStoreIsAFatalStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TRegionStore empty;
  EXPECT_EXIT(AS_PROGRAM(WRegoinStoreRead(&empty)), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(AS_PROGRAM(WRegionStoreWrite(&empty)), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(AS_PROGRAM(WCheck(nullptr, "X: nil")), testing::ExitedWithCode(1), "");
  // A non-null pointer must pass, so this call runs in the test process itself and has to return.
  WCheck(&empty, "never");
}

}  // namespace
