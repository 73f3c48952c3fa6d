/*
 * Goes through the index, looks each name up again and notes an entry whose lookup lands on a
 * different header line. A menu that its own name does find is then read through, and what the
 * reader reports comes back through NoteFinding into the same TCheck. The resource file must be
 * loaded first, as FTIndex is used from the start.
 */
#include "check/findings.h"

#include "resource/index.h"
#include "util/strings.h"

namespace checker {

namespace {

// The name registered with the header line.
PString NameAt(int16_t header) {
  const TFTIndex& index = *FTIndex;
  for (int i = 1; i <= index.nameCount; ++i)
    if (index.headerLine[i] == header) return TextOf(index.names[i]);
  return PString();
}

}  // namespace

// Every named entry: one that another of the same name hides, and the bodies of the menus.
void CheckEntries(TCheck& c) {
  const TFTIndex& index = *FTIndex;
  const TFTReport report{NoteFinding, nullptr, &c, false};
  for (int i = 1; i <= index.nameCount; ++i) {
    const int16_t header = index.headerLine[i];
    const PString name = TextOf(index.names[i]);
    if (const int16_t read = FTFind(name); read != header) {
      const std::string other = std::to_string(LineOf(c, read));
      Note(c, header, false,
           NameAt(read) == name
               ? "entry " + Quoted(name) + " is never read: the one of the same name at line " +
                     other + " is"
               : "entry " + Quoted(name) +
                     " is never read: lookups compare names in their first 80 characters, "
                     "where it equals the one at line " + other);
      // Menus are read by name, so going on would read the entry that hides this one.
      continue;
    }
    if (!(SubText(UpperText(FTLine(header)), 1, 4) == "MENU")) continue;
    PString80 texts[kFTMenuItems];
    TFTMenu menu;
    TFTMenuPlace place;
    // NoteFinding sets this only when the reader reports RunsInto; without the reset an earlier
    // menu's line would be told for this one.
    c.runsInto = 0;
    if (FTReadMenuWith(name, texts, menu, place, report) && c.runsInto)
      Note(c, header, false,
           "menu " + Quoted(QuotedText(UpperText(FTLine(header)))) +
               " has no MENU_END of its own: the lines from line " +
               std::to_string(LineOf(c, c.runsInto)) + " on are read as its own");
  }
}

}  // namespace checker
