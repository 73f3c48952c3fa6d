#pragma once
// Waiting for a slow file (a pipe without a writer, a network file system, a long read):
// the screen stays alive, the user is told, and ESC gives the wait up.

#include <cstdint>
#include <vector>

#include "base/pstring.h"
#include "dos/files.h"
#include "win/info_lines.h"

// The DOS layer's wait procedure of the menus: the key-waiting test runs the clock and the
// other tasks; ESC (or a click on a key mark "<ESC>") gives the wait up, other keys typed
// meanwhile are dropped. While a TFileWaitSign is up, the first turn puts the sign on the
// status line.
bool WKeepWaiting();

// For its life the wait procedure is WKeepWaiting, and a wait for the file shows
// "Waiting for NAME, <ESC> stops" on the status line; afterwards the procedure before and the
// status line as it was (its key marks too) come back.
struct TFileWaitSign {
  PString80 text;
  bool shown = false;
  TFileWaitSign* outer;
  DosWaitProc procBefore;
  std::vector<uint8_t> covered;  // the cells of the status line under the sign
  THotSpotTable spots;           // and its key marks

  explicit TFileWaitSign(const PString& name);
  ~TFileWaitSign();
  TFileWaitSign(const TFileWaitSign&) = delete;
  TFileWaitSign& operator=(const TFileWaitSign&) = delete;
};
