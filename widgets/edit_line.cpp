// The text entry field: overwrite and insert modes, the editing keys, and in event mode the
// keys and clicks that leave the field for the next one of a form.
#include "widgets/edit_line.h"

#include <algorithm>

#include "console/console.h"
#include "devices/in_chain.h"
#include "util/strings.h"
#include "widgets/get_key.h"
#include "win/cursor_mouse.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

enum : uint8_t {
  kCtrlB = 2, kBackspace = 8, kTab = 9, kEnter = 13, kCtrlY = 25, kEsc = 27,
};
constexpr uint16_t kLeftButton = 1, kRightButton = 2;
enum : uint8_t {
  kShiftTab = 15, kF2 = 60, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75,
  kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kCtrlLeft = 115,
  kCtrlRight = 116,
};

// The field while it is edited: always exactly max cells long.
struct TField {
  PString buf;
  int max = 1;
  int pos = 1;
  bool insert = false;

  bool Typed(int cell) const { return buf.At(cell) != kEditPlaceholder; }
  int LastTyped() const {
    for (int i = max; i >= 1; --i)
      if (Typed(i)) return i;
    return 0;
  }
  // Removes a cell; the field keeps its length with a placeholder at the end.
  void Remove(int cell) {
    for (int i = cell; i < max; ++i) buf.SetAt(i, buf.At(i + 1));
    buf.SetAt(max, kEditPlaceholder);
  }
  void Store(uint8_t ch) {
    if (insert)
      for (int i = max; i > pos; --i) buf.SetAt(i, buf.At(i - 1));
    buf.SetAt(pos, ch);
    if (pos < max) ++pos;
  }
  void WordLeft() {
    if (pos < 3) {
      pos = 1;
      return;
    }
    pos -= 2;
    while (pos > 1 && Typed(pos)) --pos;
    if (pos != 1 && pos != max) ++pos;
  }
  // Over the rest of the word to the gap after it, then over the gap to the first cell of
  // the next word; with no word after the gap the cursor stays on it (in an empty field, on
  // cell 1).
  void WordRight() {
    while (pos < max && Typed(pos)) ++pos;
    int next = pos;
    while (next < max && !Typed(next)) ++next;
    if (Typed(next)) pos = next;
  }
  void GoEnd() {
    int last = LastTyped();
    pos = last == 0 ? 1 : last == max ? max : last + 1;
  }
};

// What a key did to the entry.
enum class TOutcome { Go, End, Cancel };

// Ends the entry and says which key ended it, so that a caller can tell Enter from the keys
// that leave a field of a form.
TOutcome EndWith(uint8_t key, uint8_t scan) {
  WLastKey = key;
  WLastScan = scan;
  return TOutcome::End;
}

TOutcome HandleExtended(TField& f, uint8_t scan) {
  switch (scan) {
    case kLeft:
      if (f.pos > 1) --f.pos;
      else if (WSettings.EVENTS) return EndWith(0, kLeft);
      break;
    case kRight:
      if (f.pos < f.max) ++f.pos;
      else if (WSettings.EVENTS) return EndWith(0, kRight);
      break;
    case kHome: f.pos = 1; break;
    case kEnd: f.GoEnd(); break;
    case kIns: f.insert = !f.insert; break;
    case kDel: f.Remove(f.pos); break;
    case kCtrlLeft: f.WordLeft(); break;
    case kCtrlRight: f.WordRight(); break;
    case kShiftTab:
      return EndWith(0, kShiftTab);
    case kUp:
    case kDown:
    case kPgUp:
    case kPgDn:
      if (WSettings.EVENTS) return EndWith(0, scan);
      break;
    default:
      if (scan >= kF2 && scan <= kF10 && WSettings.EVENTS) return EndWith(0, scan);
      break;  // other extended keys are ignored
  }
  return TOutcome::Go;
}

TOutcome HandleKey(TField& f, uint8_t key) {
  switch (key) {
    case 0:
      return HandleExtended(f, WGetKey());
    case kBackspace:
      if (f.pos > 1) f.Remove(--f.pos);
      return TOutcome::Go;
    case kCtrlY:
      for (int i = 1; i <= f.max; ++i) f.buf.SetAt(i, kEditPlaceholder);
      f.pos = 1;
      return TOutcome::Go;
    case kCtrlB:
      return TOutcome::Go;
    case kEnter:
      return EndWith(kEnter, 0);
    case kTab:
      return EndWith(kTab, 255);
    case kEsc:
      EndWith(kEsc, 0);
      return TOutcome::Cancel;
    default:
      f.Store(key);
      return TOutcome::Go;
  }
}

}  // namespace

PString WEditLine(uint16_t maxLength, uint8_t foreground, uint8_t background,
                  const PString& initialText) {
  const uint8_t savedAttr = VCRTAttr;
  const bool savedVisible = WSettings.WCursorVisible;
  const bool savedBlock = WCursorBlockShape;
  WSetFore(foreground);
  WSetBack(background);
  const uint8_t startX = VCRTWhereX(), startY = VCRTWhereY();

  TField f;
  f.max = std::clamp<int>(maxLength, 1, 254);
  f.buf = SubText(initialText, 1, f.max);
  while (f.buf.Length() < f.max) f.buf += static_cast<char>(kEditPlaceholder);
  WLastKey = WLastScan = WLastMouse = 0;

  TOutcome outcome = TOutcome::Go;
  bool changed = true;
  while (outcome == TOutcome::Go) {
    if (changed) {
      WCursorOff();
      WWriteAt(startX, startY, WSettings.WCurFore, WSettings.WCurBack, f.buf);
      VCRTGotoXY(static_cast<uint8_t>(startX + f.pos - 1), startY);
      if (f.insert) WCursorUnderline();
      else WCursorBlock();
    }
    changed = false;
    // One poll: a waiting key, and the mouse buttons.
    if (VInKeyPressed()) {
      outcome = HandleKey(f, WGetKey());
      changed = true;
    }
    if (WSettings.WMouseOn && outcome == TOutcome::Go) {
      uint16_t buttons = 0, column = 0, row = 0;
      WMouseRead(buttons, column, row);
      WLastMouse = static_cast<uint8_t>(buttons);
      if (WSettings.EVENTS) {
        if (buttons != 0) outcome = TOutcome::End;
      } else if (buttons & kRightButton) {
        // As everywhere else the right button cancels; its release is waited for, so that
        // the widget underneath does not take the same press for its own.
        EndWith(kEsc, 0);
        outcome = TOutcome::Cancel;
        WMouseWaitRelease();
      } else if (buttons & kLeftButton) {
        // A click on the field puts the cursor on the cell clicked; elsewhere it does nothing.
        const int cell = column - (VCRTWinMin & 0xFF) - startX + 1;
        if (row == (VCRTWinMin >> 8) + startY && cell >= 1 && cell <= f.max && cell != f.pos) {
          f.pos = cell;
          changed = true;
        }
      }
    }
  }

  // The cursor as it was: its shape, then its visibility.
  WCursorBlockShape = savedBlock;
  if (savedVisible) WCursorOn();
  else WCursorOff();
  VCRTGotoXY(startX, startY);
  WSetAttr(savedAttr);

  if (outcome == TOutcome::Cancel) return PString::Char(kEsc);
  return SubText(f.buf, 1, f.LastTyped());
}
