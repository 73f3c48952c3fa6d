#pragma once
// One editing of a resource file: the menus as changed so far, the versions before each
// change for undo (back to the last save), and the file as it is on disk.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/menus_model.h"
#include "editor/save.h"

struct TEditSession {
  std::string name;              // the file, in the current directory
  TEditDoc doc;
  std::vector<TEditDoc> undo;    // the menus before each change since the last save
  TDiskStamp disk;               // the file as last read or written
  std::optional<std::vector<std::string>> known;  // the checker's errors of that file
};

// Opens the file (a new main menu when it does not exist); an error that stops the menu
// program is returned.
TEditError EditOpen(TEditSession& s, const std::string& name);
// Changes made since the file was read or saved.
inline bool EditUnsaved(const TEditSession& s) { return !s.undo.empty(); }
// Makes a change; one that is refused changes nothing and is not kept for undo.
TEditError EditChange(TEditSession& s, const std::function<TEditError(TEditDoc&)>& change);
// Takes the last change back; false when there is none.
bool EditUndo(TEditSession& s);
// Writes the menus (see EditSaveFile); on Saved the changes can no longer be taken back.
TSaveResult EditSave(TEditSession& s, std::string& why, const TSaveFaults& faults = {});
