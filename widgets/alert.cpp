// Alert dialog boxes: reading the description, the pictures, the layout and the choice.
#include "widgets/alert.h"

#include <algorithm>

#include "devices/in_chain.h"
#include "pc/keys.h"
#include "util/strings.h"
#include "widgets/buttons.h"
#include "widgets/get_key.h"
#include "win/cursor_mouse.h"
#include "win/options.h"
#include "win/region.h"
#include "win/screen.h"
#include "win/state.h"
#include "win/windows.h"

namespace {

constexpr int kMaxLines = 10;
constexpr int kMaxButtons = 6;  // the size of the button table; further labels are dropped
constexpr int kMaxKeys = 5;
constexpr int kMaxLabel = 40;
constexpr int kPictureRows = 5;
constexpr uint16_t kFlashPause = 70;  // ms
constexpr uint8_t kFlashCount = 2;

struct TPicture {
  int columns;  // the width the layout reserves for it
  const char* rows[kPictureRows];
};

// Index = type; 0 and 7 to 9 have no picture.
const TPicture kPictures[10] = {
    {0, {"", "", "", "", ""}},
    {5, {"  \xDB ", "  \xDB ", "  \xDB ", "  \xDC ", "  \xDF "}},  // exclamation mark
    {7, {" \xDC\xDF\xDF\xDF\xDC ", "    \xDC\xDF ", "   \xDB   ", "   \xDC   ", "       "}},
    {10, {"   \xDC\xDC\xDC\xDC   ", " \xDC\xDF    \xDF\xDC ", " \xDB STOP \xDB ",  // octagon
          " \xDF\xDC    \xDC\xDF ", "   \xDF\xDF\xDF\xDF   "}},
    {9, {"   \xDC\xDC\xDC   ", " \xDC\xDF   \xDF\xDC ", " \xDB RIP \xDB ",  // tombstone
         " \xDB     \xDB ", " \xDF     \xDF "}},
    {10, {" \xC4\xC4\xC4\xC4\xC4\xC4\xC4 ", " \xDF\xDF\xDF\xDF\xDF\xDF\xDF ",  // bar over C D P
          " \xDB\xDB\xDB\xDB\xDB\xDB\xDB ", " C  D  P ", "         "}},
    {11, {"          ", "          ", " \xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2 ",  // shaded bar
          "          ", "          "}},
    {0, {"", "", "", "", ""}},
    {0, {"", "", "", "", ""}},
    {0, {"", "", "", "", ""}},
};

struct TAlertText {
  int type = 0;
  int lineCount = 0;
  PString80 lines[kMaxLines];
  int buttonCount = 0;
  PString80 labels[kMaxButtons];
  PString keys;  // hot key k chooses button k
};

int Pos(char ch, const PString& s) {
  const size_t p = s.view().find(ch);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// Takes "|"-separated items off the front of rest, up to the first "]" (or the end when
// there is none), and removes that "]" and `skip` characters after it. Calls take(n, item)
// for each, n counting from 1; returns the number of items.
template <class F>
int TakeItems(PString& rest, int skip, F take) {
  int count = 0;
  for (;;) {
    int close = Pos(']', rest);
    if (close == 0) close = rest.Length() + 1;
    const int bar = Pos('|', rest);
    const bool last = bar == 0 || bar > close;
    const int end = last ? close : bar;
    take(++count, SubText(rest, 1, end - 1));
    rest = SubText(rest, end + 1 + (last ? skip : 0), PString::kMax);
    if (last) return count;
  }
}

TAlertText Parse(const PString& description) {
  TAlertText a;
  const uint8_t digit = description.At(2);
  if (digit < '0' || digit > '9') WFatal("WDoDialogBox: Improper Dialog Type: " + description);
  a.type = digit - '0';

  PString rest = SubText(description, 5, PString::kMax);
  a.lineCount = TakeItems(rest, 1, [&](int n, const PString& item) {
    if (n > kMaxLines) WFatal("WDoDialogBox: Too many lines");
    a.lines[n - 1] = item;
  });
  const int labels = TakeItems(rest, 0, [&](int n, const PString& item) {
    if (n <= kMaxButtons) a.labels[n - 1] = SubText(item, 1, kMaxLabel);
  });
  a.buttonCount = std::min(labels, kMaxButtons);

  const int minWidth = WSettings.WAlertButtonWidth;
  for (int i = 0; i < a.buttonCount; ++i) {
    PString80& label = a.labels[i];
    const int n = label.Length();
    if (n >= minWidth) continue;
    PString widened(std::string((minWidth - n) / 2, ' '));
    widened += label;
    while (widened.Length() < minWidth) widened += ' ';
    label = widened;
  }

  // A key part stops at its "]"; without one the digits choose. No key reaches beyond the
  // buttons there are.
  const int keyCount = std::min(a.buttonCount, kMaxKeys);
  if (rest.At(1) == '[') {
    rest = SubText(rest, 2, PString::kMax);
    const int close = Pos(']', rest);
    a.keys = SubText(rest, 1, close ? std::min(close - 1, keyCount) : keyCount);
  } else {
    a.keys = SubText("12345", 1, keyCount);
  }
  a.keys = UpperText(a.keys);
  return a;
}

int LabelsWidth(const TAlertText& a) {
  int w = 0;
  for (int i = 0; i < a.buttonCount; ++i) w += a.labels[i].Length() + 3;
  return w;
}

// Keeps the box on the screen: the widest box leaves room for its frame on a screen row, and
// labels too wide for it are cut alike until the button row fits.
void FitToScreen(TAlertText& a, int& width) {
  const int maxWidth = WSettings.WScreenCols - 1;
  if (width <= maxWidth) return;
  width = maxWidth;
  int longest = 0;
  for (int i = 0; i < a.buttonCount; ++i) longest = std::max(longest, a.labels[i].Length());
  while (LabelsWidth(a) > width - 4 && longest > 1) {
    --longest;
    for (int i = 0; i < a.buttonCount; ++i)
      a.labels[i] = SubText(a.labels[i], 1, longest);
  }
}

// The corner on one axis: given, or centred when 0; kept so that the box ends on the screen.
uint8_t Place(uint8_t given, int size, int screen) {
  int at = given != 0 ? given : screen / 2 - size / 2;
  return static_cast<uint8_t>(std::clamp(at, 1, std::max(1, screen - size)));
}

PString80 WindowName(const TAlertText& a) {
  for (int i = 0; i < a.lineCount; ++i)
    if (!a.lines[i].Empty()) return "[0]iDIALOG_" + a.lines[i];
  return "[0]iDIALOG" + LongToText(WDialogNest);
}

struct TColours {
  uint8_t normalFore, normalBack, currentFore, currentBack, currentStyle;
};

void DrawButtons(const TButton* buttons, int count, int current, const TColours& c) {
  WDrawButtons({buttons, static_cast<size_t>(count)});
  const TButton& b = buttons[current - 1];
  WDrawButton(c.currentStyle, b.column, b.row, c.currentFore, c.currentBack, b.label);
}

// The run loop: a busy poll of the mouse and the keyboard (which gives the periodic tasks
// their turns and waits a little when nothing is there). Returns the button chosen or -1.
int Choose(const TButton* buttons, const TAlertText& a, const TColours& colours) {
  const int count = a.buttonCount;
  int current = 1, drawn = 0;
  WMouseWaitRelease();
  for (;;) {
    if (current != drawn) {
      DrawButtons(buttons, count, current, colours);
      drawn = current;
    }
    if (WSettings.WMouseOn) {
      uint16_t bits, column, row;
      WMouseRead(bits, column, row);
      if (bits & 1) {
        const uint8_t hit = WButtonHit({buttons, static_cast<size_t>(count)});
        if (hit != kNoButton) return hit;
      }
    }
    if (!VInKeyPressed()) continue;
    const uint8_t key = WGetKey();
    if (key == 0) {
      const uint8_t scan = WGetKey();
      if (count > 1 && scan == kScanRight) current = current % count + 1;
      if (count > 1 && scan == kScanLeft) current = current == 1 ? count : current - 1;
      continue;
    }
    if (key == kEnter) return current;
    if (key == kEsc) return -1;
    if (const int k = Pos(static_cast<char>(UpCaseChar(key)), a.keys)) return k;
    if (count == 1) return 1;
  }
}

}  // namespace

int16_t WDoDialogBox(uint8_t x, uint8_t y, uint8_t windowBack, uint8_t pictureColour,
                     uint8_t textFore, uint8_t normalFore, uint8_t normalBack,
                     uint8_t currentFore, uint8_t currentBack, uint8_t buttonStyle,
                     uint8_t currentStyle, const PString& description) {
  const PString copy(description);
  WSaveState();
  WCursorOff();
  TAlertText a = Parse(copy);
  const TPicture& picture = kPictures[a.type];

  int textWidth = 0;
  for (int i = 0; i < a.lineCount; ++i) textWidth = std::max(textWidth, a.lines[i].Length());
  int width = std::max(picture.columns + textWidth, LabelsWidth(a)) + 4;
  FitToScreen(a, width);
  const int height = a.lineCount > 5 ? a.lineCount + 4 : 9;
  const uint8_t left = Place(x, width, WSettings.WScreenCols);
  const uint8_t top = Place(y, height, WSettings.WScreenRows);

  ++WDialogNest;
  const PString80 name = WindowName(a);
  WLeave();
  WSetOptions("SHADOW,BORDER=1");
  WSettings.LOOK = 0;
  WNew(left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height),
       textFore, windowBack, textFore, windowBack, name);

  for (int r = 0; r < kPictureRows && picture.columns; ++r)
    WWriteAt(1, static_cast<int16_t>(r + 1), pictureColour, windowBack, picture.rows[r]);
  const int textColumn = picture.columns + 2;
  const int room = width - 1 - (textColumn - 1);  // interior columns from the text column on
  for (int i = 0; i < a.lineCount; ++i)
    WWriteAt(static_cast<int16_t>(textColumn), static_cast<int16_t>(i + 1), textFore, windowBack,
             SubText(a.lines[i], 1, room));

  // The buttons are centred as a group (the one placement there is).
  TButton buttons[kMaxButtons];
  const int row = a.lineCount > 5 ? a.lineCount + 1 : 6;
  int column = width / 2 - LabelsWidth(a) / 2;
  for (int k = 0; k < a.buttonCount; ++k) {
    WSetButton(buttons[k], buttonStyle, static_cast<uint8_t>(column), static_cast<uint8_t>(row),
               normalFore, normalBack, a.labels[k]);
    column += a.labels[k].Length() + 3;
  }

  const TColours colours{normalFore, normalBack, currentFore, currentBack, currentStyle};
  const int chosen = Choose(buttons, a, colours);

  WDrawButtons({buttons, static_cast<size_t>(a.buttonCount)});
  if (chosen > 0) {
    const TButton& b = buttons[chosen - 1];
    WFlashButton(currentStyle, b.column, b.row, normalFore, normalBack, currentFore,
                 currentBack, kFlashPause, kFlashPause, kFlashCount, b.label);
  }
  WDispose(name);
  --WDialogNest;
  WRestoreState();
  return static_cast<int16_t>(chosen);
}

int16_t WAlert(const PString& description) {
  return WDoDialogBox(0, 0, WSettings.GEMBACK, WSettings.GEMICOLOR, WSettings.GEMFORE,
                      WSettings.GEMNFORE, WSettings.GEMNBACK, WSettings.GEMHFORE,
                      WSettings.GEMHBACK, WSettings.GEMBUTTON, WSettings.GEMHBUTTON, description);
}

void WNotify(const PString& description) { WAlert(description); }
