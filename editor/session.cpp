#include "editor/session.h"

TEditError EditOpen(TEditSession& s, const std::string& name) {
  s = {};
  s.name = name;
  s.disk = EditReadStamp(name);
  if (!s.disk.exists) {
    s.doc = EditNewDoc();
    s.known.emplace();
    return "";
  }
  TEditError error = EditLoad(name, s.doc);
  // What the loader read must be what is kept: a file written meanwhile is read again.
  for (int again = 0; error.empty() && again < 3 && EditChangedOnDisk(s.disk, name); ++again) {
    s.disk = EditReadStamp(name);
    error = EditLoad(name, s.doc);
  }
  return error;
}

TEditError EditChange(TEditSession& s, const std::function<TEditError(TEditDoc&)>& change) {
  TEditDoc before = s.doc;
  TEditError error = change(s.doc);
  if (!error.empty()) {
    s.doc = std::move(before);
    return error;
  }
  s.undo.push_back(std::move(before));
  return "";
}

bool EditUndo(TEditSession& s) {
  if (s.undo.empty()) return false;
  s.doc = std::move(s.undo.back());
  s.undo.pop_back();
  return true;
}

TSaveResult EditSave(TEditSession& s, std::string& why, const TSaveFaults& faults) {
  // The errors the file had as read, which are not the save's to stop: checked the first
  // time, beside the check of the new text.
  TCheckRun knownRun;
  std::vector<std::string> known = s.known ? *s.known : std::vector<std::string>();
  if (!s.known) {
    knownRun = EditCheckStart(s.name);
    if (knownRun.pid < 0) {
      why = "the check of the menus could not run";
      return TSaveResult::Failed;
    }
  }
  const TSaveResult result = EditSaveFile(s.name, VrfJoin(s.doc.file), s.disk, known, why,
                                          faults, s.known ? nullptr : &knownRun);
  if (knownRun.pid >= 0) {
    // A save that ended before it needed the check (as a killed one, in the tests).
    std::vector<std::string> ignored;
    EditCheckFinish(knownRun, ignored);
  }
  // The file as read was checked: the next save need not again.
  if (!s.known && result == TSaveResult::Rejected) s.known = known;
  if (result == TSaveResult::Saved) {
    s.known = known;
    s.undo.clear();
  }
  return result;
}
