// The input driver "VWinKD 1.0", the clock, and the free-memory display.
#include "win/gadgets.h"

#include <string>

#include "devices/tasks.h"
#include "dos/env.h"
#include "dos/heap.h"
#include "pc/memory.h"
#include "win/cursor_mouse.h"
#include "win/info_lines.h"
#include "win/screen.h"
#include "win/windows.h"

namespace {

// The driver's own data, laid out as the console's input driver data.
struct TWinKDData {
  // Points at the string handed over when the driver was opened. It is shared rather than owned,
  // so keys added here are seen by whoever else holds that string.
  PString* pending;
  // A count, not a flag: two holds need two releases before keys are delivered again.
  uint16_t hold;
  PString20 name;
  bool closed;  // released by opcode 4; kept, since the ring hands its address on every call
};

// A request without a name matches nothing, so it can neither hold, release nor close the driver.
bool NameMatches(const TInRequest* request, const TWinKDData* data) {
  return request->name && *request->name == data->name;
}

// The keys a left click on screen cell (column, row) stands for: a key mark of the message,
// status or help line, else F10 on the top-left cell; empty when the click is no key.
PString WClickKeys(uint16_t column, uint16_t row) {
  // The first table with a hit decides, so the message line goes before the status line and the
  // status line before the help line.
  for (const THotSpotTable* table :
       {&WSettings.WMessageSpots, &WSettings.WStatusSpots, &WSettings.WHelpSpots}) {
    const PString keys = WHotSpotKey(*table, table->Count, column, row);
    if (!keys.Empty()) return keys;
  }
  if (column == 1 && row == 1) {
    PString f10 = PString::Char(0);
    // 'D' is 68, the scan code of F10; the 0 before it marks an extended key.
    f10 += 'D';
    return f10;
  }
  return PString();
}

}  // namespace

bool WClickIsKey(uint16_t column, uint16_t row) {
  const PString keys = WClickKeys(column, row);
  if (keys.Empty()) return false;
  // The key travels through the input chain instead of being stored directly, so it lands behind
  // keys already pending. The request only borrows keys, which lives until the dispatch has
  // returned.
  TInRequest push;
  push.opcode = InPushBack;
  push.text = &keys;
  VInDispatch(&push);
  return true;
}

namespace {

// Needs a non-empty string, which the caller checks before the call.
void TakeFirst(TInRequest* request, PString& pending) {
  request->ch = pending.At(1);
  pending = PString(pending.view().substr(1));
}

std::string Padded(unsigned value, char pad) {
  std::string s = std::to_string(value);
  if (s.size() < 2) s.insert(s.begin(), pad);
  return s;
}

}  // namespace

void VWinKD(TInRequest* request) {
  // A nonzero status means the request has already been dealt with, so it is left untouched.
  if (request->status != 0) return;
  if (request->opcode == InOpen) {
    // Every driver on the chain may see an open request; only one that names this procedure is
    // taken.
    if (request->procedure != VWinKD) return;
    TWinKDData* data = HeapNew<TWinKDData>();
    data->pending = request->pending;
    data->hold = 0;
    data->name = request->name ? PString20(*request->name) : PString20();
    data->closed = false;
    request->driverData = data;
    request->status = kStatusAnswered | kStatusAccepted;
    return;
  }
  auto* data = static_cast<TWinKDData*>(request->driverData);
  if (!data || data->closed || !data->pending) return;
  PString& pending = *data->pending;
  // A hold stops peeking, reading, flushing and the waiting test. Pushed-back text is still
  // accepted and stays pending until the last release.
  const bool held = data->hold > 0;
  switch (request->opcode) {
    case InHold:
      if (NameMatches(request, data)) ++data->hold;
      break;
    case InRelease:
      if (NameMatches(request, data) && data->hold > 0) --data->hold;
      break;
    case InClose:
      if (NameMatches(request, data)) data->closed = true;
      break;
    case InPeekKey:
      if (!held && !pending.Empty()) {
        request->ch = pending.At(1);
        request->status = kStatusAnswered;
      }
      break;
    case InReadKey:
      if (!held && !pending.Empty()) {
        // An extended key takes two reads: for F10 the first delivers 0 and the second 68.
        TakeFirst(request, pending);
        // 0 announces an extended key: its scan code follows.
        request->status = request->ch == 0 ? kStatusAnswered | kStatusCallFirst : kStatusAnswered;
      }
      break;
    case InPushBack:
      if (request->text) pending += *request->text;
      request->status = kStatusAnswered;
      break;
    case InFlush:
      if (!held) {
        pending = PString();
        // Words 1Ah and 1Ch of the BIOS data area are the keyboard buffer's head and tail. Making
        // them equal empties the buffer, so keys typed ahead go together with the pending ones.
        SetBiosDataWord(0x1C, BiosDataWord(0x1A));
        request->status = kStatusAnswered;
      }
      break;
    case InKeyWaiting:
      // If the result is already true a key has been found elsewhere, and the mouse need not be
      // read.
      if (held || request->result) break;
      // The mouse is read only when nothing is pending, so one unread click key is not added again
      // on each poll while the button stays down. Only the left button alone counts.
      if (pending.Empty() && WSettings.WMouseOn) {
        uint16_t buttons, column, row;
        WMouseRead(buttons, column, row);
        if (buttons == 1) pending += WClickKeys(column, row);
      }
      if (!pending.Empty()) {
        request->result = true;
        request->status = kStatusAnswered;
      }
      break;
    default:
      break;
  }
}

void VWinClock(uint16_t event, int32_t* /*data*/) {
  if (event != 2 || !WSettings.WClockOn) return;
  uint8_t hour, minute, second, hundredths;
  DosGetTime(hour, minute, second, hundredths);
  const char* suffix = hour >= 12 ? " PM" : " AM";
  unsigned h12 = hour % 12;
  // Hours 0 and 12 both leave 0 here and are shown as 12; hour 13 shows as 1 PM.
  if (h12 == 0) h12 = 12;
  const std::string time = Padded(h12, ' ') + ":" + Padded(minute, '0') + ":" +
                           Padded(second, '0') + suffix;
  // The time is 11 characters, so on 80 columns it fills 69 to 79. The date below has 8 and fills
  // 53 to 60.
  WWriteScreenAt(static_cast<int16_t>(WSettings.WScreenCols - 11), 1, WSettings.WTitleFore,
                 WSettings.WTitleBack, PString(time));

  uint16_t year;
  uint8_t month, day, dayOfWeek;
  DosGetDate(year, month, day, dayOfWeek);
  const std::string date = Padded(month, ' ') + "/" + Padded(day, '0') + "/" + Padded(year % 100, '0');
  WWriteScreenAt(static_cast<int16_t>(WSettings.WScreenCols - 27), 1, WSettings.WTitleFore,
                 WSettings.WTitleBack, PString(date));
}

void VSFMKP(uint16_t event, uint16_t /*ch*/, uint16_t /*scan*/) {
  if (event != 2) return;
  // The flag is flipped first and then decides whether the task is added or removed; both calls
  // must use the same name.
  WSettings.WFreeMemOn = !WSettings.WFreeMemOn;
  if (WSettings.WFreeMemOn)
    VTaskAdd(WShowFreeMem, 50, 5, "WShowFreeMem 1.0");
  else
    VTaskRemove("WShowFreeMem 1.0");
}

void WShowFreeMem(uint16_t event, int32_t* /*data*/) {
  if (event != 2) return;
  // The trailing blanks overwrite digits left over when the numbers get shorter.
  const std::string text =
      " MEM: " + std::to_string(MemAvail()) + "-" + std::to_string(MaxAvail()) + "   ";
  WWriteScreenAt(1, 1, WSettings.WTitleFore, WSettings.WTitleBack, PString(text));
}
