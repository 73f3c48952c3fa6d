#pragma once
// The pushed screen: the screen settings every window-manager operation reads, and opening
// and closing the screen. The settings are process-wide; WPushScreen resets them.

#include <cstdint>

#include "console/glyphs.h"  // WWidgetFontOn
#include "base/pstring.h"

struct TWin;
struct TRegionStore;

// Look and window defaults (option keywords of the same names).
extern uint8_t LOOK;        // 0 plain frames, 1 and 2 the gadget looks, 3+ no frames
extern uint16_t BORDER;     // frame style of windows made by WNew
extern bool SHADOW;         // windows made by WNew cast a shadow
extern bool LOCKSHADOW;     // their shadows stay while they are not current
extern bool NOACTIVE;       // off: the current window's frame is highlighted
extern bool WVScrollBarFlag;  // set by "NOVSCROLLBARS": WNew windows get a vertical bar
extern bool WHScrollBarFlag;  // set by "NOHSCROLLBARS": WNew windows get a horizontal bar
extern bool EVENTS;         // event mode of the widgets
extern uint8_t KHITS;       // 1: a menu hot key chooses at once

// Menu highlight bar and alert colours and button styles.
extern uint8_t MLBACK, MLFORE;
extern uint8_t GEMICOLOR;
extern uint8_t GEMFORE, GEMBACK;
extern uint8_t GEMNFORE, GEMNBACK;
extern uint8_t GEMHFORE, GEMHBACK;
extern uint8_t GEMBUTTON, GEMHBUTTON;

// Mouse in use, and the keys the mouse buttons stand for in the widgets (255 = none).
extern bool WMouseOn;
extern uint8_t WLeftButtonKey, WRightButtonKey;
// The event that ended the last widget, written by the widgets: the key character (0 for an
// extended key, 255 for none), the scan code that followed a 0, and the mouse buttons of the
// last poll (1 left, 2 right).
extern uint8_t WLastKey, WLastScan, WLastMouse;
// Read by the alert dialog: button placement and minimum button width.
extern uint8_t WAlertButtonPlace, WAlertButtonWidth;

// Screen size, colours and the start of the text memory in use.
extern uint16_t WScreenCols, WScreenRows;
extern uint8_t WDeskFore, WDeskBack;
extern uint8_t WTitleFore, WTitleBack;
extern uint8_t* WScreenBase;
extern uint8_t WCurFore, WCurBack;  // the current colours

// The display kind found by WPushScreen.
extern bool WMonochrome;   // a monochrome adapter, or "MONO" given
extern bool WBlackWhite;   // the black-and-white colour set of the looks

extern bool WClockOn;      // the clock task runs and is stopped at close
extern bool WFreeMemOn;    // the free-memory task runs
extern bool WKeepScreen;   // mode, desktop and cursor are left alone

// What WPushScreen found, given back by WPopScreen.
extern uint8_t WSavedX, WSavedY, WSavedAttr;
extern uint16_t WSavedMode;
extern TRegionStore* WSavedScreen;

// The desktop: its fill text, and the last row and the row above it as drawn (used to blank
// the status and message lines).
extern PString80 WDeskFill;
extern PString WDeskLastRow, WDeskRowAbove;

// Visibility of the text cursor and the mouse pointer, and the cursor shape selected.
extern bool WCursorVisible;
extern bool WCursorBlockShape;
extern bool WMousePointerShown;

// The window list: the top window and the current one (nil when none).
extern TWin* WTopWin;
extern TWin* WCurrentWin;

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
