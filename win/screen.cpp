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

// The state of the open screen, shared by the option parser, the information lines, the clock and
// the input driver. Pushing a screen replaces all of it.
TScreenSettings WSettings;
uint8_t WLastKey = 255, WLastScan = 0, WLastMouse = 0;
bool WCursorBlockShape = false;
TWin* WTopWin = nullptr;
THelpProc WHelpProc = nullptr;
uint16_t WHelpPage = 1;
uint16_t WDialogNest = 0;

namespace {

constexpr uint16_t kMonoSegment = 0xB000, kColourSegment = 0xB800;

// A case-sensitive search anywhere in the text, not a split into items as in WSetOptions, so the
// keywords tested here must be written in capitals.
bool Has(const PString80& options, const char* text) {
  return options.view().find(text) != std::string_view::npos;
}

// Only the exact value "TRUE" counts; "true" or "1" does not.
bool EnvTrue(const char* name) { return DosGetEnv(name) == "TRUE"; }

uint8_t BiosVideoMode() {
  Registers r;
  // Function 0Fh of the BIOS video interrupt returns the current mode in AL.
  r.ah = 0x0F;
  Intr(0x10, r);
  return r.al;
}

// The defaults of every screen setting; the last widget's event, the font loader's flags
// and the window list start afresh too.
void ResetSettings() {
  WSettings = TScreenSettings{};
  // Colour memory is assumed until DetectMonochrome finds otherwise.
  WSettings.WScreenBase = RealPtr(kColourSegment, 0);
  WLastKey = 255;
  WLastScan = WLastMouse = 0;
  WWidgetFontOn = false;
  WPaletteChanged = false;
  WTopWin = nullptr;
}

// The adapter test: a letter written through standard output shows up in the monochrome
// text memory only when the display is monochrome.
void DetectMonochrome() {
  uint8_t* mono = RealPtr(kMonoSegment, 0);
  uint8_t* colour = RealPtr(kColourSegment, 0);
  // Character and attribute of both corners are saved, because it is not yet known which one the
  // letter will overwrite.
  const uint8_t monoCell[2] = {mono[0], mono[1]};
  const uint8_t colourCell[2] = {colour[0], colour[1]};
  // Sends the letter to the cell both pointers look at. This moves the cursor, so WPushScreen
  // records its position beforehand.
  VCRTGotoXY(1, 1);
  TextWrite(StdOutput(), "Z");
  if (mono[0] == 'Z') {
    mono[0] = monoCell[0];
    mono[1] = monoCell[1];
    // A display found here sets both flags, while the MONO option sets only WMonochrome and B/W
    // only WBlackWhite. SelectLook accepts either.
    WSettings.WMonochrome = WSettings.WBlackWhite = true;
    WSettings.WScreenBase = mono;
  } else {
    colour[0] = colourCell[0];
    colour[1] = colourCell[1];
  }
}

// Looks 1 and 2 share their defaults; the black-and-white set differs in its colours.
void SelectLook(uint8_t look) {
  WSettings.LOOK = look;
  if (WSettings.WMonochrome || WSettings.WBlackWhite) {
    // The defaults are split over several calls because WSetOptions reads only 80 characters of
    // each string.
    WSetOptions("BORDER=10,GEMICOLOR=WHITE,GEMNBACK=BLACK,GEMNFORE=WHITE");
    WSetOptions("SHADOW,GEMFORE=YELLOW,GEMBACK=BLACK,GEMHBACK=WHITE,GEMBUTTON=5");
    WSetOptions("GEMHFORE=BLACK");
    WSetOptions("GEMHBUTTON=7");
  } else {
    WSetOptions("BORDER=10,GEMICOLOR=WHITE,GEMNBACK=BLUE,GEMNFORE=WHITE");
    WSetOptions("SHADOW,GEMFORE=YELLOW,GEMBACK=BLUE,GEMHBACK=CYAN,GEMBUTTON=5");
    WSetOptions("GEMHBUTTON=2");
  }
  // Has to come after the options above, since 9 replaces the BORDER=10 they set. WPushScreen
  // clears WWidgetFontOn, so the button glyphs must be loaded before a look is selected.
  if (WWidgetFontOn) {
    WLoadLookGlyphs();
    WSettings.BORDER = 9;
  }
}

}  // namespace

// The order of steps matters: the cursor is recorded before anything moves it, modes are set
// before the size is read, monochrome is decided before a look picks its colours, and the screen
// is stored before the desktop covers it.
void WPushScreen(const PString& fillText, uint8_t fore, uint8_t back, const PString& options) {
  const PString80 fill(fillText);
  const PString80 opts(options);

  ResetSettings();
  WSettings.WSavedX = VCRTWhereX();
  WSettings.WSavedY = VCRTWhereY();
  WSettings.WSavedAttr = VCRTAttr;

  VInRegister(VWinKD, "VWinKD 1.0", nullptr);
  VInHotKeyAdd(254, 0, VSFMKP, "VSFMKP 1.0");

  WSettings.WKeepScreen = Has(opts, "KEEPSCREEN");
  const bool superRez = Has(opts, "SUPER-REZ");
  if (!WSettings.WKeepScreen) {
    VCRTTextMode(3);
    if (superRez) {
      Registers r;
      r.ax = 0x0022;
      Intr(0x10, r);
    }
  }

  // Read after the mode change above, so this is the mode now in force. HIREZ builds on it, and
  // WPopScreen compares with it and returns to it.
  WSettings.WSavedMode = BiosVideoMode();
  WSettings.BORDER = 2;

  DetectMonochrome();

  if (Has(opts, "MONO")) WSettings.WMonochrome = true;
  if (EnvTrue("MONO")) WSettings.WBlackWhite = true;
  if (Has(opts, "SHADOW")) WSettings.SHADOW = true;
  if (Has(opts, "B/W")) WSettings.WBlackWhite = true;
  if (EnvTrue("BW")) WSettings.WBlackWhite = true;
  if (!WSettings.WKeepScreen && (Has(opts, "HIREZ") || EnvTrue("HIREZ")))
    VCRTTextMode(static_cast<uint16_t>(WSettings.WSavedMode | 0x100));

  // Read after the last mode change, which may alter the number of rows. The mouse limits, the
  // screen store and the desktop depend on these values.
  WSettings.WScreenCols = VCRTCols;
  WSettings.WScreenRows = VCRTRows;
  WSettings.WDeskFill = fill;
  WSettings.WDeskFore = WSettings.WTitleFore = fore;
  WSettings.WDeskBack = WSettings.WTitleBack = back;

  WSettings.WMouseOn = false;
  WWidgetFontOn = false;
  if (Has(opts, "WIDGETFONT")) WLoadButtonGlyphs();
  if (Has(opts, "LOOK=1")) SelectLook(1);
  if (Has(opts, "LOOK=2")) SelectLook(2);
  if (WWidgetFontOn && VCRTIsVGA()) VCRTSetCharWidth(8);

  if (!superRez && Has(opts, "MOUSE") && WMouseReset()) {
    WMouseLimitToScreen();
    WSettings.WMouseOn = true;  // the pointer is shown once the desktop is drawn
  }

  WSettings.NOACTIVE = Has(opts, "NOACTIVE");
  // k is 0-based and At is 1-based, so k + 7 is the character just after "KHITS=". With the option
  // at the front, "KHITS=3" reads position 7 and gives 3; only one digit is read.
  if (const size_t k = opts.view().find("KHITS="); k != std::string_view::npos)
    WSettings.KHITS = static_cast<uint8_t>(opts.At(static_cast<int>(k) + 7) - '0');
  WSetColors(WSettings.WDeskFore, WSettings.WDeskBack);

  WSettings.WSavedScreen = WRegionStoreAlloc(0, 1, 1, static_cast<int16_t>(WSettings.WScreenCols),
                                             static_cast<int16_t>(WSettings.WScreenRows));
  WCheck(WSettings.WSavedScreen, "WPushScreen: Couldnt WRegionStoreAlloc");
  WRegoinStoreRead(WSettings.WSavedScreen);

  if (Has(opts, "PALETTE")) {
    // The palette has to be saved before the options can change it. The whole string is then
    // parsed, so its other items also override the defaults of the look.
    WSavePalette();
    WSetOptions(opts);
  }

  if (!WSettings.WKeepScreen) {
    VCRTClrScr();
    WDrawDesktop(fill, WSettings.WDeskFore, WSettings.WDeskBack);
  }
  WMouseShow();

  if (Has(opts, "CLOCK")) {
    // WPopScreen removes the task only when this flag is set, and VWinClock draws nothing without
    // it.
    WSettings.WClockOn = true;
    VTaskAdd(VWinClock, 100, 1, "VWinClock 1.0");
  }

  WInstallBuiltinStyles();

  WHelpProc = nullptr;
  WHelpPage = 1;
  WDialogNest = 0;
  WSettings.WFreeMemOn = false;

  // The adapter test moved the cursor, so it goes back to where it stood in the text that was
  // kept.
  if (WSettings.WKeepScreen) VCRTGotoXY(WSettings.WSavedX, WSettings.WSavedY);
}

void WPopScreen() {
  // Removed first, so the clock cannot write over the screen once it is restored.
  if (WSettings.WClockOn) VTaskRemove("VWinClock 1.0");

  if (WWidgetFontOn) {
    // The ROM font is chosen by the height of the screen: 25 rows take 8x16 on a VGA, with 9-dot
    // characters again, or 8x14 otherwise; other row counts take 8x8.
    if (WSettings.WScreenRows == 25) {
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

  WRegionStoreWrite(WSettings.WSavedScreen);

  if (!WSettings.WKeepScreen) {
    WCursorOn();
    // The mode is set again only if it differs from the recorded one; otherwise just the window is
    // opened to the full screen.
    if (WSettings.WSavedMode != BiosVideoMode())
      VCRTTextMode(WSettings.WSavedMode);
    else
      VCRTWindow(1, 1, static_cast<uint8_t>(WSettings.WScreenCols),
                 static_cast<uint8_t>(WSettings.WScreenRows));
  }
  // Comes after the mode or window change, so that neither can disturb the position.
  VCRTGotoXY(WSettings.WSavedX, WSettings.WSavedY);
  VCRTSetAttr(WSettings.WSavedAttr);

  if (WPaletteChanged) WRestorePalette();
}

void WDrawDesktop(const PString& fillText, uint8_t fore, uint8_t back) {
  if (WSettings.WKeepScreen) return;
  WMouseHide();
  // Restored at the end, so drawing the desktop does not change the caller's current colours.
  const uint8_t attr = VCRTAttr;
  WSettings.WDeskFill = PString80(fillText);
  WSettings.WDeskFore = fore;
  WSettings.WDeskBack = back;
  const auto cols = static_cast<uint8_t>(WSettings.WScreenCols);
  const auto rows = static_cast<uint8_t>(WSettings.WScreenRows);
  VCRTWindow(1, 1, cols, rows);
  VCRTClrScr();
  WSetColors(fore, back);

  // No pattern can be built from an empty fill text: the desktop is then blank.
  const PString80 unit = WSettings.WDeskFill.Empty() ? PString80(" ") : WSettings.WDeskFill;
  // Whole copies of the fill text are joined and then cut: 3 characters on 80 columns take 27
  // copies, 81 characters, less one.
  PString line;
  while (line.Length() < cols) line += unit;
  line.SetLength(cols);

  // Rows 1 to rows - 1, from the middle row outwards.
  const int middle = rows / 2;
  // With 25 rows the middle is 12: row 12 comes first, then 11 and 13, and so on to 1 and 23, and
  // last 24 alone. The test d > 0 keeps the middle row from being drawn twice.
  for (int d = 0; d < rows; ++d) {
    const int up = middle - d, down = middle + d;
    if (up >= 1) VCRTWriteStrAt(1, static_cast<uint8_t>(up), fore, back, line);
    if (d > 0 && down <= rows - 1) VCRTWriteStrAt(1, static_cast<uint8_t>(down), fore, back, line);
  }
  // One cell short, so the bottom-right cell stays as VCRTClrScr left it.
  PString last(line);
  last.SetLength(cols - 1);
  VCRTWriteStrAt(1, rows, fore, back, last);

  auto readRow = [cols](uint8_t row, PString& into) {
    into = PString();
    for (uint8_t x = 1; x <= cols; ++x) into += static_cast<char>(VCRTGetCharAt(x, row));
  };
  // Both rows are read back while the pointer is still hidden, so it cannot end up in them. The
  // status and message lines use these copies to blank themselves.
  readRow(rows, WSettings.WDeskLastRow);
  readRow(static_cast<uint8_t>(rows - 1), WSettings.WDeskRowAbove);

  VCRTSetAttr(attr);
  WMouseShow();
}
