// Opening and closing the pushed screen, and the desktop.
#include "win/screen.h"

#include <cstdlib>

#include "console/console.h"
#include "console/crt_out.h"
#include "console/palette.h"
#include "devices/in_chain.h"
#include "devices/tasks.h"
#include "dos/env.h"
#include "dos/textfile.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "win/cursor_mouse.h"
#include "win/frames.h"
#include "win/gadgets.h"
#include "win/info_lines.h"
#include "win/options.h"
#include "win/region.h"
#include "win/windows.h"

uint8_t LOOK = 0;
uint16_t BORDER = 2;
bool SHADOW = false;
bool LOCKSHADOW = false;
bool NOACTIVE = false;
bool WVScrollBarFlag = false;
bool WHScrollBarFlag = false;
bool EVENTS = false;
uint8_t KHITS = 2;
uint8_t MLBACK = 15, MLFORE = 0;
uint8_t GEMICOLOR = 0;
uint8_t GEMFORE = 0, GEMBACK = 15;
uint8_t GEMNFORE = 0, GEMNBACK = 15;
uint8_t GEMHFORE = 15, GEMHBACK = 0;
uint8_t GEMBUTTON = 1, GEMHBUTTON = 1;
bool WMouseOn = false;
uint8_t WLeftButtonKey = 255, WRightButtonKey = 27;
uint8_t WLastKey = 255, WLastScan = 0, WLastMouse = 0;
uint8_t WAlertButtonPlace = 2, WAlertButtonWidth = 8;
uint16_t WScreenCols = 80, WScreenRows = 25;
uint8_t WDeskFore = 0, WDeskBack = 1;
uint8_t WTitleFore = 0, WTitleBack = 1;
uint8_t* WScreenBase = nullptr;
uint8_t WCurFore = 7, WCurBack = 0;
bool WMonochrome = false;
bool WBlackWhite = false;
bool WClockOn = false;
bool WFreeMemOn = false;
bool WKeepScreen = false;
uint8_t WSavedX = 1, WSavedY = 1, WSavedAttr = 7;
uint16_t WSavedMode = 3;
TRegionStore* WSavedScreen = nullptr;
PString80 WDeskFill;
PString WDeskLastRow, WDeskRowAbove;
bool WCursorVisible = true;
bool WCursorBlockShape = false;
bool WMousePointerShown = false;
TWin* WTopWin = nullptr;
TWin* WCurrentWin = nullptr;
THelpProc WHelpProc = nullptr;
uint16_t WHelpPage = 1;
uint16_t WDialogNest = 0;

namespace {

constexpr uint16_t kMonoSegment = 0xB000, kColourSegment = 0xB800;

bool Has(const PString80& options, const char* text) {
  return options.view().find(text) != std::string_view::npos;
}

bool EnvTrue(const char* name) { return DosGetEnv(name) == "TRUE"; }

uint8_t BiosVideoMode() {
  Registers r;
  r.ah = 0x0F;
  Intr(0x10, r);
  return r.al;
}

// The defaults of every screen setting.
void ResetSettings() {
  LOOK = 0;
  BORDER = 2;
  SHADOW = LOCKSHADOW = NOACTIVE = false;
  WVScrollBarFlag = WHScrollBarFlag = false;
  EVENTS = false;
  KHITS = 2;
  MLBACK = 15;
  MLFORE = 0;
  GEMICOLOR = 0;
  GEMFORE = 0;
  GEMBACK = 15;
  GEMNFORE = 0;
  GEMNBACK = 15;
  GEMHFORE = 15;
  GEMHBACK = 0;
  GEMBUTTON = GEMHBUTTON = 1;
  WMouseOn = false;
  WMousePointerShown = false;
  WLeftButtonKey = 255;
  WRightButtonKey = 27;
  WLastKey = 255;
  WLastScan = WLastMouse = 0;
  WAlertButtonPlace = 2;
  WAlertButtonWidth = 8;
  WWidgetFontOn = false;
  WPaletteChanged = false;
  WMonochrome = WBlackWhite = false;
  WClockOn = WFreeMemOn = WKeepScreen = false;
  WScreenBase = RealPtr(kColourSegment, 0);
  WClearHotSpots();
  WTopWin = WCurrentWin = nullptr;
}

// The adapter test: a letter written through standard output shows up in the monochrome
// text memory only when the display is monochrome.
void DetectMonochrome() {
  uint8_t* mono = RealPtr(kMonoSegment, 0);
  uint8_t* colour = RealPtr(kColourSegment, 0);
  const uint8_t monoCell[2] = {mono[0], mono[1]};
  const uint8_t colourCell[2] = {colour[0], colour[1]};
  VCRTGotoXY(1, 1);
  TextWrite(StdOutput(), "Z");
  if (mono[0] == 'Z') {
    mono[0] = monoCell[0];
    mono[1] = monoCell[1];
    WMonochrome = WBlackWhite = true;
    WScreenBase = mono;
  } else {
    colour[0] = colourCell[0];
    colour[1] = colourCell[1];
  }
}

// Looks 1 and 2 share their defaults; the black-and-white set differs in its colours.
void SelectLook(uint8_t look) {
  LOOK = look;
  if (WMonochrome || WBlackWhite) {
    WSetOptions("BORDER=10,GEMICOLOR=WHITE,GEMNBACK=BLACK,GEMNFORE=WHITE");
    WSetOptions("SHADOW,GEMFORE=YELLOW,GEMBACK=BLACK,GEMHBACK=WHITE,GEMBUTTON=5");
    WSetOptions("GEMHFORE=BLACK");
    WSetOptions("GEMHBUTTON=7");
  } else {
    WSetOptions("BORDER=10,GEMICOLOR=WHITE,GEMNBACK=BLUE,GEMNFORE=WHITE");
    WSetOptions("SHADOW,GEMFORE=YELLOW,GEMBACK=BLUE,GEMHBACK=CYAN,GEMBUTTON=5");
    WSetOptions("GEMHBUTTON=2");
  }
  if (WWidgetFontOn) {
    WLoadLookGlyphs();
    BORDER = 9;
  }
}

}  // namespace

void WPushScreen(const PString& fillText, uint8_t fore, uint8_t back, const PString& options) {
  const PString80 fill(fillText);
  const PString80 opts(options);
  LOOK = 0;

  WSavedX = VCRTWhereX();
  WSavedY = VCRTWhereY();
  WSavedAttr = VCRTAttr;

  ResetSettings();

  VInRegister(VWinKD, "VWinKD 1.0", nullptr);
  VInHotKeyAdd(254, 0, VSFMKP, "VSFMKP 1.0");

  WKeepScreen = Has(opts, "KEEPSCREEN");
  const bool superRez = Has(opts, "SUPER-REZ");
  if (!WKeepScreen) {
    VCRTTextMode(3);
    if (superRez) {
      Registers r;
      r.ax = 0x0022;
      Intr(0x10, r);
    }
  }

  WSavedMode = BiosVideoMode();
  BORDER = 2;

  DetectMonochrome();

  if (Has(opts, "MONO")) WMonochrome = true;
  if (EnvTrue("MONO")) WBlackWhite = true;
  if (Has(opts, "SHADOW")) SHADOW = true;
  if (Has(opts, "B/W")) WBlackWhite = true;
  if (EnvTrue("BW")) WBlackWhite = true;
  if (!WKeepScreen && (Has(opts, "HIREZ") || EnvTrue("HIREZ")))
    VCRTTextMode(static_cast<uint16_t>(WSavedMode | 0x100));

  WScreenCols = VCRTCols;
  WScreenRows = VCRTRows;
  WDeskFill = fill;
  WDeskFore = WTitleFore = fore;
  WDeskBack = WTitleBack = back;

  WMouseOn = false;
  WWidgetFontOn = false;
  if (Has(opts, "WIDGETFONT")) WLoadButtonGlyphs();
  if (Has(opts, "LOOK=1")) SelectLook(1);
  if (Has(opts, "LOOK=2")) SelectLook(2);
  if (WWidgetFontOn && VCRTIsVGA()) VCRTSetCharWidth(8);

  if (!superRez && Has(opts, "MOUSE") && WMouseReset()) {
    WMouseLimitToScreen();
    WMouseOn = true;  // the pointer is shown once the desktop is drawn
  }

  NOACTIVE = Has(opts, "NOACTIVE");
  if (const size_t k = opts.view().find("KHITS="); k != std::string_view::npos)
    KHITS = static_cast<uint8_t>(opts.At(static_cast<int>(k) + 7) - '0');
  WSetColors(WDeskFore, WDeskBack);

  WSavedScreen = WRegionStoreAlloc(0, 1, 1, static_cast<int16_t>(WScreenCols),
                                   static_cast<int16_t>(WScreenRows));
  WCheck(WSavedScreen, "WPushScreen: Couldnt WRegionStoreAlloc");
  WRegoinStoreRead(WSavedScreen);

  if (Has(opts, "PALETTE")) {
    WSavePalette();
    WSetOptions(opts);
  }

  if (!WKeepScreen) {
    VCRTClrScr();
    WDrawDesktop(fill, WDeskFore, WDeskBack);
  }
  WMouseShow();

  if (Has(opts, "CLOCK")) {
    WClockOn = true;
    VTaskAdd(VWinClock, 100, 1, "VWinClock 1.0");
  }

  WInstallBuiltinStyles();

  WHelpProc = nullptr;
  WHelpPage = 1;
  WDialogNest = 0;
  WFreeMemOn = false;

  if (WKeepScreen) VCRTGotoXY(WSavedX, WSavedY);
}

void WPopScreen() {
  if (WClockOn) VTaskRemove("VWinClock 1.0");

  if (WWidgetFontOn) {
    if (WScreenRows == 25) {
      if (VCRTIsVGA()) {
        VFontRom8x16();
        VCRTSetCharWidth(9);
      } else {
        VFontRom8x14();
      }
    } else {
      VFontRom8x8();
    }
  }

  WCursorOn();
  WMouseHide();

  WRegionStoreWrite(WSavedScreen);

  if (!WKeepScreen) {
    WCursorOn();
    if (WSavedMode != BiosVideoMode())
      VCRTTextMode(WSavedMode);
    else
      VCRTWindow(1, 1, static_cast<uint8_t>(WScreenCols), static_cast<uint8_t>(WScreenRows));
  }
  VCRTGotoXY(WSavedX, WSavedY);
  VCRTSetAttr(WSavedAttr);

  if (WPaletteChanged) WRestorePalette();
}

void WDrawDesktop(const PString& fillText, uint8_t fore, uint8_t back) {
  if (WKeepScreen) return;
  WMouseHide();
  const uint8_t attr = VCRTAttr;
  WDeskFill = PString80(fillText);
  WDeskFore = fore;
  WDeskBack = back;
  const auto cols = static_cast<uint8_t>(WScreenCols);
  const auto rows = static_cast<uint8_t>(WScreenRows);
  VCRTWindow(1, 1, cols, rows);
  VCRTClrScr();
  WSetColors(fore, back);

  // No pattern can be built from an empty fill text: the desktop is then blank.
  const PString80 unit = WDeskFill.Empty() ? PString80(" ") : WDeskFill;
  PString line;
  while (line.Length() < cols) line += unit;
  line.SetLength(cols);

  // Rows 1 to rows - 1, from the middle row outwards.
  const int middle = rows / 2;
  for (int d = 0; d < rows; ++d) {
    const int up = middle - d, down = middle + d;
    if (up >= 1) VCRTWriteStrAt(1, static_cast<uint8_t>(up), fore, back, line);
    if (d > 0 && down <= rows - 1) VCRTWriteStrAt(1, static_cast<uint8_t>(down), fore, back, line);
  }
  PString last(line);
  last.SetLength(cols - 1);
  VCRTWriteStrAt(1, rows, fore, back, last);

  auto readRow = [cols](uint8_t row, PString& into) {
    into = PString();
    for (uint8_t x = 1; x <= cols; ++x) into += static_cast<char>(VCRTGetCharAt(x, row));
  };
  readRow(rows, WDeskLastRow);
  readRow(static_cast<uint8_t>(rows - 1), WDeskRowAbove);

  VCRTSetAttr(attr);
  WMouseShow();
}
