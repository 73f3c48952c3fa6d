// The character devices behind DOS handles. NUL discards; CON writes through the video
// BIOS teletype; COMn and AUX (= COM1) are serial device files (ZOLPC_COMn, /dev/ttyS<n-1>
// by default); LPTn and PRN (= LPT1) go to the device file ZOLPC_LPTn names when it starts
// with "/", and otherwise to the host spooler: the output is gathered in a temporary file
// and handed to `lp` (the destination ZOLPC_LPTn, or the default printer) when it is closed.
// A device that cannot be reached gives 21 (Device Not Ready). Reading and writing a device
// file, and the spooler's run, wait as the DOS layer waits for slow files (internal.h).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/search_list.h"
#include "dos/internal.h"
#include "pc/registers.h"
#include "pc/settings.h"

extern char** environ;

struct DosDeviceStream {
  DosDevice device = DosDevice::None;
  int fd = -1;
  std::string spoolFile;  // a printer job being gathered
  std::string lp;         // the spooler program
  std::string destination;
  bool failed = false;    // a write failed: the job is not handed on
};

namespace {

constexpr int kNotReady = 21;

int PrinterNumber(DosDevice d) {
  return d == DosDevice::Prn ? 1 : static_cast<int>(d) - static_cast<int>(DosDevice::Lpt1) + 1;
}
int SerialNumber(DosDevice d) {
  return d == DosDevice::Aux ? 1 : static_cast<int>(d) - static_cast<int>(DosDevice::Com1) + 1;
}
bool IsPrinter(DosDevice d) {
  return d == DosDevice::Prn || (d >= DosDevice::Lpt1 && d <= DosDevice::Lpt4);
}

int OpenDeviceFile(const std::string& path, int flags, int& fd) {
  fd = open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return errno == EACCES || errno == EPERM ? 5 : kNotReady;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// The spooler program on the host's search path, empty when it is not installed.
std::string FindLp() {
  const char* p = std::getenv("PATH");
  std::string lp;
  FindInSearchList(p && *p ? p : "/usr/bin:/bin", ':', [&](std::string_view dir) {
    if (dir.empty() || dir[0] != '/') return false;
    lp = std::string(dir) + "/lp";
    if (access(lp.c_str(), X_OK) == 0) return true;
    lp.clear();
    return false;
  });
  return lp;
}

int OpenSpool(DosDeviceStream& s, const std::string& destination) {
  s.lp = FindLp();
  if (s.lp.empty()) return kNotReady;
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/zolprnXXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  s.fd = mkstemp(name.data());
  if (s.fd < 0) return kNotReady;
  s.spoolFile = name.data();
  s.destination = destination;
  return 0;
}

// The spooler normally queues the job and ends at once. One that does not come back (a
// hung print service) is waited for in steps, with the wait procedure's turns between them,
// for at most the device bound; given up, it is ended, and the job counts as not printed.
int WaitForSpooler(pid_t pid) {
  const int64_t start = DosNowMs();
  int err = 0;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return kNotReady;
    if (!DosWaitTurn()) err = kDosGivenUp;
    else if (DosNowMs() - start >= kDosDeviceBoundMs) err = kNotReady;
    if (err) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return err;
    }
    timespec t{0, kDosWaitStepMs * 1000000L};
    nanosleep(&t, nullptr);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kNotReady;
}

// Hands the gathered job to lp, without a shell; its messages do not reach the screen.
int SubmitSpool(const DosDeviceStream& s) {
  struct stat st;
  if (stat(s.spoolFile.c_str(), &st) != 0) return kNotReady;
  if (st.st_size == 0) return 0;  // nothing was printed
  std::vector<std::string> args = {"lp"};
  if (!s.destination.empty()) args.insert(args.end(), {"-d", s.destination});
  args.push_back(s.spoolFile);  // an absolute name: never taken for an option
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, s.lp.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return kNotReady;
  return WaitForSpooler(pid);
}

int OpenPrinter(DosDeviceStream& s, bool forWriting) {
  if (!forWriting) return 5;
  std::string setting = PcSetting("LPT" + std::to_string(PrinterNumber(s.device)));
  if (!setting.empty() && setting[0] == '/')
    return OpenDeviceFile(setting, O_WRONLY | O_APPEND | O_CREAT, s.fd);
  return OpenSpool(s, setting);
}

int OpenSerial(DosDeviceStream& s) {
  int n = SerialNumber(s.device);
  std::string path = PcSetting("COM" + std::to_string(n));
  if (path.empty()) path = "/dev/ttyS" + std::to_string(n - 1);
  return OpenDeviceFile(path, O_RDWR, s.fd);
}

}  // namespace

int DeviceOpen(DosDevice device, bool forWriting, DosDeviceStream*& stream) {
  stream = nullptr;
  // Like a DOS file table entry, the stream is the system's, not the program's heap.
  DosDeviceStream* s = new DosDeviceStream;
  s->device = device;
  int err = 0;
  if (IsPrinter(device)) err = OpenPrinter(*s, forWriting);
  else if (device != DosDevice::Nul && device != DosDevice::Con) err = OpenSerial(*s);
  if (err) {
    if (s->fd >= 0) close(s->fd);
    delete s;
    return err;
  }
  stream = s;
  return 0;
}

int DeviceRead(DosDeviceStream& s, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  if (IsPrinter(s.device)) return 5;
  if (s.fd < 0) return 0;  // NUL and CON have nothing to read
  if (int err = DosWaitReady(s.fd, POLLIN, 0)) return err;
  ssize_t n;
  while ((n = read(s.fd, buffer, count)) < 0 && errno == EINTR) {
  }
  if (n < 0) return kNotReady;
  done = static_cast<uint16_t>(n);
  return 0;
}

int DeviceWrite(DosDeviceStream& s, const void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  if (s.device == DosDevice::Con) {
    for (; done < count; ++done) {
      Registers r;
      r.ah = 0x0E;
      r.al = p[done];
      r.bl = 0x07;
      Intr(0x10, r);
    }
    return 0;
  }
  if (s.fd < 0) {
    done = count;
    return 0;
  }
  while (done < count) {
    // A printer that is offline takes nothing: waited for, within the bound.
    if (s.spoolFile.empty()) {
      if (int err = DosWaitReady(s.fd, POLLOUT, kDosDeviceBoundMs)) {
        s.failed = true;
        return err;
      }
    }
    ssize_t n = DosHostWrite(s.fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      s.failed = true;
      return kNotReady;
    }
    done = static_cast<uint16_t>(done + n);
  }
  return 0;
}

DosDevice DeviceKind(const DosDeviceStream& s) { return s.device; }

int DeviceClose(DosDeviceStream* s) {
  int err = 0;
  if (s->fd >= 0 && close(s->fd) != 0 && errno != EINTR) err = kNotReady;
  if (!s->spoolFile.empty()) {
    if (!err && !s->failed) err = SubmitSpool(*s);
    unlink(s->spoolFile.c_str());
  }
  delete s;
  return err;
}
