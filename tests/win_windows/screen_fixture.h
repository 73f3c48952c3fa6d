#pragma once
// A fresh headless PC with the console and a pushed 80 x 25 screen, and readers of the
// colour text memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "devices/in_chain.h"
#include "devices/out_chain.h"
#include "devices/tasks.h"
#include "dos/heap.h"
#include "menu/startup.h"
#include "pc/memory.h"
#include "term/frontend.h"
#include "win/screen.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PcStartHeadless();
    HeapInit(200000);
    InitParts();
    WPushScreen(" ", 7, 0, "");
  }

  static const uint8_t* Cell(int col, int row) {
    return RealPtr(0xB800, static_cast<uint16_t>(((row - 1) * 80 + (col - 1)) * 2));
  }
  static uint8_t Char(int col, int row) { return Cell(col, row)[0]; }
  static uint8_t Attr(int col, int row) { return Cell(col, row)[1]; }
  // Characters of columns c1..c2 of a row.
  static std::string Text(int row, int c1, int c2) {
    std::string s;
    for (int c = c1; c <= c2; ++c) s += static_cast<char>(Char(c, row));
    return s;
  }
  // Puts a character and attribute straight into video memory.
  static void Poke(int col, int row, uint8_t ch, uint8_t attr) {
    uint8_t* p = RealPtr(0xB800, static_cast<uint16_t>(((row - 1) * 80 + (col - 1)) * 2));
    p[0] = ch;
    p[1] = attr;
  }
  static std::string Rep(char c, int n) { return std::string(static_cast<size_t>(n), c); }
};
