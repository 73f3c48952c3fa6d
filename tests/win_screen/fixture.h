#pragma once
// A fresh emulated PC with the chains, the task list and the console started, and readers of
// the colour text memory.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "devices/in_chain.h"
#include "devices/out_chain.h"
#include "devices/tasks.h"
#include "dos/env.h"
#include "dos/heap.h"
#include "menu/startup.h"
#include "pc/clock.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "term/frontend.h"

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(AdapterModel::Vga); }
  void TearDown() override { ClearFixedClock(); }

  static void Start(AdapterModel model) {
    PcStartHeadless(model);
    HeapInit(500000);
    InitParts();
  }

  static const uint8_t* Cell(int col, int row, uint16_t segment = 0xB800) {
    return RealPtr(segment, static_cast<uint16_t>(2 * ((row - 1) * 80 + (col - 1))));
  }
  static uint8_t Char(int col, int row) { return Cell(col, row)[0]; }
  static uint8_t Attr(int col, int row) { return Cell(col, row)[1]; }
  // The characters of columns from..to of a row.
  static std::string Text(int row, int from = 1, int to = 80) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(Char(c, row));
    return s;
  }
  static void Put(int col, int row, uint8_t ch, uint8_t attr) {
    uint8_t* p = RealPtr(0xB800, static_cast<uint16_t>(2 * ((row - 1) * 80 + (col - 1))));
    p[0] = ch;
    p[1] = attr;
  }
};
