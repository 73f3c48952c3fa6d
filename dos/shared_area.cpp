// The launcher's data area as a POSIX shared memory object. Its name carries the owner's
// uid, the creating process and the two numbers, so the started program can only reach the
// area its own parent made for it.
#include "dos/shared_area.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

char createdName[96] = {};  // the object to remove; empty when there is none
uint8_t* createdBase = nullptr;
uint16_t createdSize = 0;
// SIGQUIT too: outside a child's run (when it is ignored) it would end the launcher.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction previous[kSignalCount];
bool exitHandlerSet = false;

void AreaName(char* out, size_t n, pid_t creator, uint16_t segment, uint16_t offset) {
  std::snprintf(out, n, "/zoliv-%u-%ld-%u-%u", static_cast<unsigned>(getuid()),
                static_cast<long>(creator), static_cast<unsigned>(segment),
                static_cast<unsigned>(offset));
}

// Removes the object, then lets the signal do what it did before: the earlier handler
// (the front end's terminal restoration), or its default action.
void OnSignal(int sig, siginfo_t* info, void* context) {
  if (createdName[0]) shm_unlink(createdName);
  createdName[0] = 0;
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] != sig) continue;
    struct sigaction& old = previous[i];
    if (old.sa_flags & SA_SIGINFO) {
      old.sa_sigaction(sig, info, context);
      return;
    }
    if (old.sa_handler == SIG_IGN) return;
    if (old.sa_handler != SIG_DFL) {
      old.sa_handler(sig);
      return;
    }
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// Installed at every creation, over whatever handler came since (kept as the one to run
// after ours), so that the removal is not lost to a later installer.
void InstallHandlers() {
  struct sigaction sa {};
  sa.sa_sigaction = OnSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    sigaction(kSignals[i], nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == OnSignal) continue;
    previous[i] = current;
    sigaction(kSignals[i], &sa, nullptr);
  }
  if (!exitHandlerSet) std::atexit(DosDataAreaRemove);
  exitHandlerSet = true;
}

}  // namespace

uint8_t* DosDataAreaCreate(uint16_t offset, uint16_t size, uint16_t& segment) {
  if (createdName[0] || size == 0) return nullptr;
  pid_t self = getpid();
  // A segment in conventional memory chosen from the pid; the next one on a collision.
  uint16_t start = static_cast<uint16_t>(0x1000 + self % 0x8000);
  for (uint16_t k = 0; k < 64; ++k) {
    uint16_t seg = static_cast<uint16_t>(0x1000 + (start - 0x1000 + k) % 0x8000);
    char name[sizeof createdName];
    AreaName(name, sizeof name, self, seg, offset);
    int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    void* p = MAP_FAILED;
    if (fchmod(fd, 0600) == 0 && ftruncate(fd, size) == 0)
      p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED) {
      shm_unlink(name);
      return nullptr;
    }
    std::snprintf(createdName, sizeof createdName, "%s", name);
    createdBase = static_cast<uint8_t*>(p);
    createdSize = size;
    InstallHandlers();
    segment = seg;
    return createdBase;
  }
  return nullptr;
}

void DosDataAreaRemove() {
  if (createdName[0]) shm_unlink(createdName);
  createdName[0] = 0;
  if (createdBase) munmap(createdBase, createdSize);
  createdBase = nullptr;
}

uint8_t* DosDataAreaOpen(uint16_t segment, uint16_t offset, uint16_t size) {
  if (size == 0) return nullptr;
  char name[sizeof createdName];
  AreaName(name, sizeof name, getppid(), segment, offset);
  int fd = shm_open(name, O_RDWR, 0);
  if (fd < 0) return nullptr;
  struct stat st;
  void* p = MAP_FAILED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() && st.st_size == size)
    p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}
