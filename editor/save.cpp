#include "editor/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/write_whole.h"
#include "check/check.h"
#include "dos/runtime.h"
#include "editor/vrf_text.h"

namespace {

// What the checker says of an error, without the place and the numbers in it.
std::string ErrorKey(std::string_view line) {
  std::string key;
  for (const char ch : line.substr(line.find(": error: ") + 9))
    if (ch < '0' || ch > '9') key += ch;
  return key;
}

// The old file under a name of its own, beside it: a second link to it, or, on a file system
// without links, a copy of its bytes.
bool KeepPrevious(const std::string& name, mode_t mode, const std::string& bytes,
                  std::string& made) {
  made = "." + name + "~." + std::to_string(getpid());
  unlink(made.c_str());  // left by a killed save of an earlier process of this number
  if (link(name.c_str(), made.c_str()) == 0) return true;
  const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
  if (fd < 0) return false;
  const bool ok = WriteWhole(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

std::string Why(const char* doing) { return std::string(doing) + ": " + std::strerror(errno); }

}  // namespace

TDiskStamp EditReadStamp(const std::string& name) {
  TDiskStamp stamp;
  stamp.exists = VrfReadFile(name, stamp.bytes);
  return stamp;
}

bool EditChangedOnDisk(const TDiskStamp& stamp, const std::string& name) {
  const TDiskStamp now = EditReadStamp(name);
  return now.exists != stamp.exists || now.bytes != stamp.bytes;
}

TCheckRun EditCheckStart(const std::string& name) {
  TCheckRun run;
  run.name = name;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (pid == 0) {
    close(fds[0]);
    // Nothing of the check may reach the terminal, which shows the editor.
    if (const int null = open("/dev/null", O_RDWR); null >= 0) {
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
      close(null);
    }
    int code = 2;
    try {
      std::string out;
      code = CheckMenus(name, out);
      if (!WriteWhole(fds[1], out.data(), out.size())) code = 2;
    } catch (...) {
    }
    _exit(code);
  }
  close(fds[1]);
  run.pid = pid;
  run.fd = fds[0];
  return run;
}

bool EditCheckFinish(TCheckRun& run, std::vector<std::string>& errors) {
  if (run.pid < 0) return false;
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(run.fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(run.fd);
  int status = 0;
  while (waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.pid = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;
  errors = EditErrorsListed(run.name, out);
  return true;
}

bool EditCheckErrors(const std::string& name, std::vector<std::string>& errors) {
  TCheckRun run = EditCheckStart(name);
  return EditCheckFinish(run, errors);
}

std::vector<std::string> EditErrorsListed(const std::string& name, std::string_view list) {
  std::vector<std::string> errors;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find('\n', at), list.size());
    const std::string_view line = list.substr(at, end - at);
    // The help file's problems follow under its own name: only the menus' count.
    if (line.starts_with(name + ":") && line.find(": error: ") != std::string_view::npos)
      errors.push_back(ErrorKey(line));
    at = end + 1;
  }
  return errors;
}

TSaveResult EditSaveFile(const std::string& name, const std::string& bytes, TDiskStamp& stamp,
                         std::vector<std::string>& known, std::string& why,
                         const TSaveFaults& faults, TCheckRun* knownRun) {
  int step = 0;
  // Each step that fails leaves the old file and takes the new one away.
  std::string temp = "." + name + ".XXXXXX";
  const std::string backup = name + "~";
  std::string linked;
  int fd = -1;
  auto failed = [&](const std::string& text) {
    why = text;
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    if (!linked.empty()) unlink(linked.c_str());
    return TSaveResult::Failed;
  };
  // A step done: true when the save is to end here as a killed one would.
  auto done = [&] { return ++step == faults.stopAfter; };
  auto fault = [&] {
    if (step + 1 != faults.failAt) return false;
    errno = ENOSPC;
    return true;
  };

  if (fault() || (fd = mkstemp(temp.data())) < 0) return failed(Why("making a new file"));
  if (done()) return TSaveResult::Failed;
  if (fault() || !WriteWhole(fd, bytes.data(), bytes.size())) return failed(Why("writing"));
  if (done()) return TSaveResult::Failed;
  struct stat old {};
  if (stat(name.c_str(), &old) == 0) {
    if (fault() || fchmod(fd, old.st_mode & 07777) != 0) return failed(Why("keeping its mode"));
    struct stat mine {};
    if (fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
      return failed(Why("keeping its owner"));
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    if (fault() || fchmod(fd, 0666 & ~mask) != 0) return failed(Why("setting its mode"));
  }
  if (done()) return TSaveResult::Failed;
  if (fault() || fsync(fd) != 0) return failed(Why("writing"));
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return failed(Why("writing"));
  if (done()) return TSaveResult::Failed;

  std::vector<std::string> errors;
  if (fault() || !EditCheckErrors(temp, errors) || (knownRun && !EditCheckFinish(*knownRun, known)))
    return failed("the check of the menus could not run");
  std::vector<std::string> fresh = errors, before = known;
  // An error the file as read had already is none of this save's, wherever it now stands.
  for (std::vector<std::string>* list : {&fresh, &before}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  std::vector<std::string> added;
  std::set_difference(fresh.begin(), fresh.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  if (!added.empty()) {
    failed(added.front());
    return TSaveResult::Rejected;
  }
  if (done()) return TSaveResult::Failed;

  if (EditChangedOnDisk(stamp, name)) {
    failed("changed on disk");
    return TSaveResult::ChangedOnDisk;
  }
  if (done()) return TSaveResult::Failed;

  // The previous version, in place whole or not at all.
  if (stamp.exists) {
    if (fault() || !KeepPrevious(name, old.st_mode & 07777, stamp.bytes, linked))
      return failed(Why("keeping the previous version"));
    if (done()) return TSaveResult::Failed;
    if (fault() || rename(linked.c_str(), backup.c_str()) != 0)
      return failed(Why("keeping the previous version"));
    linked.clear();
    if (done()) return TSaveResult::Failed;
  } else {
    step += 2;
  }

  if (fault() || rename(temp.c_str(), name.c_str()) != 0) return failed(Why("replacing the file"));
  if (done()) return TSaveResult::Saved;
  // The rename itself lasts once the directory is on disk.
  if (const int dir = open(".", O_RDONLY | O_DIRECTORY); dir >= 0) {
    (void)fsync(dir);
    close(dir);
  }
  stamp = {true, bytes};
  known = errors;
  return TSaveResult::Saved;
}
