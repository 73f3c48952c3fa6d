#pragma once
// The pushed screen: the screen settings every window-manager operation reads, and opening
// and closing the screen. The settings are process-wide; WPushScreen resets them.

#include <cstdint>

#include "base/pstring.h"
#include "console/glyphs.h"  // WWidgetFontOn
#include "win/info_lines.h"  // THotSpotTable

struct TWin;
struct TRegionStore;

// The screen settings: one record, reset by WPushScreen to the defaults given here, and
// copied whole into a snapshot by WSaveState (win/state.h). The widget font flag
// (WWidgetFontOn) belongs to the font loader, and the window list to the window manager.
struct TScreenSettings {
  // Look and window defaults (option keywords of the same names).
  uint8_t LOOK = 0;              // 0 plain frames, 1 and 2 the gadget looks, 3+ no frames
  uint16_t BORDER = 2;           // frame style of windows made by WNew
  bool SHADOW = false;           // windows made by WNew cast a shadow
  bool LOCKSHADOW = false;       // their shadows stay while they are not current
  bool NOACTIVE = false;         // off: the current window's frame is highlighted
  bool WVScrollBarFlag = false;  // set by "NOVSCROLLBARS": WNew windows get a vertical bar
  bool WHScrollBarFlag = false;  // set by "NOHSCROLLBARS": WNew windows get a horizontal bar
  bool EVENTS = false;           // event mode of the widgets
  uint8_t KHITS = 2;             // 1: a menu hot key chooses at once

  // Menu highlight bar and alert colours and button styles.
  uint8_t MLBACK = 15, MLFORE = 0;
  uint8_t GEMICOLOR = 0;
  uint8_t GEMFORE = 0, GEMBACK = 15;
  uint8_t GEMNFORE = 0, GEMNBACK = 15;
  uint8_t GEMHFORE = 15, GEMHBACK = 0;
  uint8_t GEMBUTTON = 1, GEMHBUTTON = 1;

  // Mouse in use, and the keys the mouse buttons stand for in the widgets (255 = none).
  bool WMouseOn = false;
  uint8_t WLeftButtonKey = 255, WRightButtonKey = 27;
  // Read by the alert dialog: button placement and minimum button width.
  uint8_t WAlertButtonPlace = 2, WAlertButtonWidth = 8;

  // Screen size, colours and the start of the text memory in use.
  uint16_t WScreenCols = 80, WScreenRows = 25;
  uint8_t WDeskFore = 0, WDeskBack = 1;
  uint8_t WTitleFore = 0, WTitleBack = 1;
  uint8_t* WScreenBase = nullptr;

  // The display kind found by WPushScreen.
  bool WMonochrome = false;  // a monochrome adapter, or "MONO" given
  bool WBlackWhite = false;  // the black-and-white colour set of the looks

  bool WClockOn = false;     // the clock task runs and is stopped at close
  bool WFreeMemOn = false;   // the free-memory task runs
  bool WKeepScreen = false;  // mode, desktop and cursor are left alone

  // What WPushScreen found, given back by WPopScreen.
  uint8_t WSavedX = 1, WSavedY = 1, WSavedAttr = 7;
  uint16_t WSavedMode = 3;
  TRegionStore* WSavedScreen = nullptr;

  // The desktop: its fill text, and the last row and the row above it as drawn (used to
  // blank the status and message lines).
  PString80 WDeskFill;
  PString WDeskLastRow, WDeskRowAbove;

  // The current window (nil when none) and the current colours.
  TWin* WCurrentWin = nullptr;
  uint8_t WCurFore = 7, WCurBack = 0;

  // Visibility of the text cursor and the mouse pointer.
  bool WCursorVisible = true;
  bool WMousePointerShown = false;

  // The hot spots of the title, help, message and status lines (win/info_lines.h).
  THotSpotTable WTitleSpots, WHelpSpots, WMessageSpots, WStatusSpots;
};
extern TScreenSettings WSettings;

// The event that ended the last widget, written by the widgets: the key character (0 for an
// extended key, 255 for none), the scan code that followed a 0, and the mouse buttons of the
// last poll (1 left, 2 right).
extern uint8_t WLastKey, WLastScan, WLastMouse;

// The cursor shape selected.
extern bool WCursorBlockShape;

// The window list: its top window (nil when none).
extern TWin* WTopWin;

// Per-screen data of the widgets, reset by WPushScreen: the help procedure of the F1 hotkey,
// the page the help viewer opens with, and the number of alerts open at the moment.
using THelpProc = void (*)();
extern THelpProc WHelpProc;
extern uint16_t WHelpPage;
extern uint16_t WDialogNest;

// Opens the screen: FillText and Options are cut to 80 characters; Fore and Back are the
// desktop colours and the first title-line colours.
void WPushScreen(const PString& fillText, uint8_t fore, uint8_t back, const PString& options);
// Closes the screen and gives the display back as WPushScreen found it.
void WPopScreen();
// Paints the desktop pattern on the whole screen; nothing with keep-screen.
void WDrawDesktop(const PString& fillText, uint8_t fore, uint8_t back);
