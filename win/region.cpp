// Region stores, the rectangle rule and the fatal stop.
#include "win/region.h"

#include <algorithm>
#include <utility>

#include "console/console.h"
#include "dos/heap.h"
#include "dos/runtime.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"

void WNormRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  auto fromEdge = [](int16_t& v, uint16_t size) {
    if (v < 0) v = static_cast<int16_t>(size + v + 1);
  };
  fromEdge(x1, WScreenCols);
  fromEdge(x2, WScreenCols);
  fromEdge(y1, WScreenRows);
  fromEdge(y2, WScreenRows);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
}

TRegionStore* WRegionStoreAlloc(uint16_t /*reserved*/, int16_t x1, int16_t y1, int16_t x2,
                                int16_t y2) {
  WNormRect(x1, y1, x2, y2);
  TRegionStore* rs = TryHeapNew<TRegionStore>();
  if (!rs) WFatal("WRegionStoreAlloc: Couldnt New TRegionStore");
  // The size is a 16-bit signed quantity: from 16384 cells on it is negative, and widened
  // with its sign it becomes a request no heap can meet. A size that wrapped all the way
  // round would be small and wrong, so every size beyond the 16-bit range is refused alike.
  const int32_t cells = (int32_t{y2} - y1 + 1) * (int32_t{x2} - x1 + 1);
  const int32_t bytes = 2 * cells;
  const int32_t size = bytes <= 32767 ? bytes : static_cast<int16_t>(0x8000);
  rs->Store = VMemAlloc(0, static_cast<uint32_t>(size));
  if (!rs->Store) WFatal("WRegionStoreAlloc: Couldnt VMemAlloc store ");
  rs->X1 = x1;
  rs->Y1 = y1;
  rs->X2 = x2;
  rs->Y2 = y2;
  return rs;
}

namespace {

using TRegionCopy = void (*)(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*);

// Copies the part of the store's rectangle that lies on the screen, in whole rows; cells off
// the screen are neither read nor written and keep whatever the store holds for them.
void CopyOnScreen(const TRegionStore& rs, uint8_t* cells, TRegionCopy copy) {
  const int width = rs.X2 - rs.X1 + 1;
  const int cx1 = std::max<int>(rs.X1, 1), cx2 = std::min<int>(rs.X2, VCRTCols);
  const int cy1 = std::max<int>(rs.Y1, 1), cy2 = std::min<int>(rs.Y2, VCRTRows);
  if (cx1 > cx2 || cy1 > cy2) return;
  auto at = [&](int row) { return cells + 2 * ((row - rs.Y1) * width + (cx1 - rs.X1)); };
  auto u8 = [](int v) { return static_cast<uint8_t>(v); };
  if (cx1 == rs.X1 && cx2 == rs.X2) {
    copy(u8(cx1), u8(cy1), u8(cx2), u8(cy2), at(cy1));
  } else {
    for (int row = cy1; row <= cy2; ++row) copy(u8(cx1), u8(row), u8(cx2), u8(row), at(row));
  }
}

void Transfer(TRegionStore* rs, TRegionCopy copy, const char* lockMessage) {
  WMouseHide();  // so that the pointer is not copied
  uint8_t* cells = static_cast<uint8_t*>(VMemLock(rs ? rs->Store : nullptr));
  if (!cells) WFatal(lockMessage);
  CopyOnScreen(*rs, cells, copy);
  VMemUnlock(rs->Store);
  WMouseShow();
}

}  // namespace

void WRegoinStoreRead(TRegionStore* store) {
  Transfer(store, VCRTReadRegion, "WRegoinStoreRead: Couldnt VMemLock store");
}

void WRegionStoreWrite(TRegionStore* store) {
  Transfer(store, VCRTWriteRegion, "WRegionStoreWrite : Couldnt VMemLock store");
}

void WRegionStoreFree(TRegionStore* store) {
  if (!store) return;
  VMemFree(store->Store);
  HeapDispose(store);
}

void WFatal(const PString& message) {
  VCRTWriteStrAt(1, 1, 15, 0, PString80(message));
  DosExit(1, message.view());
}

void WCheck(const void* pointer, const PString& message) {
  if (!pointer) WFatal(message);
}
