#pragma once
// Writing the menus back: the new text is checked by the checker of menu files, written to a
// new file beside the old one, synced and renamed over it, with the mode and owner of the old
// file and its previous version kept as FILE~; a file that changed on disk since it was read
// is not overwritten. At every moment the file is the old one or the new one.

#include <string>
#include <string_view>
#include <vector>

// The file as the editor last read or wrote it.
struct TDiskStamp {
  bool exists = false;
  std::string bytes;
};

// The file as it is now (a name in the current directory).
TDiskStamp EditReadStamp(const std::string& name);
bool EditChangedOnDisk(const TDiskStamp& stamp, const std::string& name);

// The errors the checker of menu files lists for the file, each without its place and without
// its numbers, so that those of two versions compare; run apart from this process, whose
// screen and memory the checker must not touch. False when the check could not run.
bool EditCheckErrors(const std::string& name, std::vector<std::string>& errors);
// The same in two halves, so that two checks run at once: the check started (pid -1 when
// it could not be), then its errors taken.
struct TCheckRun {
  int pid = -1;
  int fd = -1;
  std::string name;
};
TCheckRun EditCheckStart(const std::string& name);
bool EditCheckFinish(TCheckRun& run, std::vector<std::string>& errors);
// The errors of the file name in the checker's list, so.
std::vector<std::string> EditErrorsListed(const std::string& name, std::string_view list);

// For the tests: a save that ends after step stopAfter as a killed one would, or whose step
// failAt fails as on a full disk. The steps: 1 the new file made, 2 written, 3 given the mode
// and owner, 4 synced and closed, 5 checked, 6 the changed-on-disk test, 7 the backup linked,
// 8 the backup in place, 9 the new file renamed over the old one, 10 the directory synced.
struct TSaveFaults {
  int stopAfter = 0;
  int failAt = 0;
};
constexpr int kSaveSteps = 10;

enum class TSaveResult { Saved, Failed, Rejected, ChangedOnDisk };
// Saves bytes as name. known: the errors of the file as it was, or, when it is the pid of a
// check of the file as it was still running (knownRun), taken from it; an error that is not
// among them stops the save (Rejected, with it in why). On Saved, stamp and known are the new
// file's.
TSaveResult EditSaveFile(const std::string& name, const std::string& bytes, TDiskStamp& stamp,
                         std::vector<std::string>& known, std::string& why,
                         const TSaveFaults& faults = {}, TCheckRun* knownRun = nullptr);
