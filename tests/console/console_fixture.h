#pragma once
// A freshly started console on the headless PC, with a recording driver registered after
// VCRTOutDP: it answers nothing and notes every screen request, so a test sees what the
// console calls sent and in which order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/crt_out.h"
#include "devices/in_chain.h"
#include "devices/out_chain.h"
#include "devices/tasks.h"
#include "dos/heap.h"
#include "menu/startup.h"
#include "pc/memory.h"
#include "term/frontend.h"

struct SentRequest {
  uint16_t opcode;
  uint16_t x, y, x2, y2, attr;
  std::string text;
};

inline std::vector<SentRequest>& Sent() {
  static std::vector<SentRequest> sent;
  return sent;
}

inline void RecorderDP(TOutRequest* r) {
  if (r->opcode == OutOpen) {
    if (r->procedure == RecorderDP) r->status = kStatusAccepted | kStatusAnswered;
    return;
  }
  std::string text = r->text && r->len > 0 ? std::string(r->text, r->len) : std::string();
  Sent().push_back({r->opcode, r->x, r->y, r->x2, r->y2, r->attr, text});
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(AdapterModel::Vga); }

  void Start(AdapterModel model) {
    PcStartHeadless(model);
    HeapInit(256 * 1024);
    InitParts();
    VOutRegister(RecorderDP, "Recorder", nullptr);
    Sent().clear();
  }

  // The opcodes sent since the last call, e.g. "18 6".
  static std::string Opcodes() {
    std::string s;
    for (const SentRequest& r : Sent()) s += (s.empty() ? "" : " ") + std::to_string(r.opcode);
    Sent().clear();
    return s;
  }

  // A request straight to the chain; the answer comes back in it.
  static TOutRequest Send(TOutRequest r) {
    VOutDispatch(&r);
    return r;
  }

  // The displayed cell at 1-based (column, row): its character and attribute.
  static uint8_t* Cell(int column, int row) {
    uint16_t segment = VCRTIsMono() ? 0xB000 : 0xB800;
    return RealPtr(segment, static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2));
  }
  static char Ch(int column, int row) { return static_cast<char>(Cell(column, row)[0]); }
  static uint8_t Attr(int column, int row) { return Cell(column, row)[1]; }
  // Characters of row `row` from `column` on, `n` of them.
  static std::string Text(int column, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Ch(column + i, row);
    return s;
  }
  // The hardware cursor of BIOS page 0, 1-based (column, row).
  static std::pair<int, int> Cursor() {
    uint16_t pos = BiosDataWord(0x50);
    return {(pos & 0xFF) + 1, (pos >> 8) + 1};
  }
};
