#include "launcher/journal.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>  // clock_gettime
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "dos/utf8.h"
#include "pc/settings.h"

namespace {

// authpriv (10) and info (6): the facility of what logins do, read by the administrators only.
constexpr int kPriority = 10 * 8 + 6;
constexpr size_t kField = 256;

// All of it in fixed storage, as everything of the launcher: it stays resident.
bool on = false;
char user[kField];    // the login name, control characters escaped
char terminal[kField];
uint8_t lastItem = 0;
char command[4 * 255 + 1];  // every byte may become \xNN
timespec started{};
char line[2048];

// A text of the user's (a name, the command's bytes as the program gets them) as one field
// of one line: control characters and every byte beyond ASCII as \xNN, so that nothing in
// it can start another line or read as something else.
void Escaped(const char* text, size_t length, char* out, size_t size) {
  TerminalTextTo(std::string_view(text, length), true, false, out, size);
}

// One datagram to the syslog socket, "<priority>zoliv[pid]: text": the form of the C
// library's syslog without its time stamp, which the syslog daemon adds (journald and
// rsyslog take the time a line arrives at any rate); the local time would bring the time
// zone code into the launcher, a seventh more resident memory under every program. Never
// waits: a full socket drops it.
void Send(const char* text) {
  const int n = std::snprintf(line, sizeof line, "<%d>zoliv[%d]: %s", kPriority,
                              static_cast<int>(getpid()), text);
  if (n <= 0) return;
  sockaddr_un to{};
  to.sun_family = AF_UNIX;
  const char* path = JournalSocketPath();
  if (std::strlen(path) >= sizeof to.sun_path) return;
  std::strcpy(to.sun_path, path);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
    (void)send(fd, line, std::min<size_t>(static_cast<size_t>(n), sizeof line - 1),
               MSG_DONTWAIT | MSG_NOSIGNAL);
  close(fd);
}

// "user=NAME uid=N tty=TERMINAL item=N", the fields of every line.
int Who(char* out, size_t size) {
  return std::snprintf(out, size, "user=%s uid=%u tty=%s item=%u", user,
                       static_cast<unsigned>(getuid()), terminal, lastItem);
}

}  // namespace

void JournalOpen(bool loginShell) {
  const char* setting = std::getenv("ZOLIV_LOG");
  on = loginShell;
  if (setting && std::strcmp(setting, "syslog") == 0) on = true;
  else if (setting && std::strcmp(setting, "off") == 0) on = false;
  else if (setting && *setting) SettingIgnored("ZOLIV_LOG", "not syslog or off");
  if (!on) return;
  const char* name = std::getenv("LOGNAME");
  if (!name || !*name) name = std::getenv("USER");
  if (!name) name = "";
  Escaped(name, std::strlen(name), user, sizeof user);
  char tty[kField] = "none";
  for (int fd = 0; fd <= 2; ++fd)
    if (ttyname_r(fd, tty, sizeof tty) == 0) break;
  Escaped(tty, std::strlen(tty), terminal, sizeof terminal);
}

void JournalProgramStarts(uint8_t item, const PString& cmd) {
  if (!on) return;
  lastItem = item;
  Escaped(cmd.view().data(), cmd.view().size(), command, sizeof command);
  clock_gettime(CLOCK_MONOTONIC, &started);
  char text[1536];
  const int n = Who(text, sizeof text);
  std::snprintf(text + n, sizeof text - n, " start: %s", command);
  Send(text);
}

void JournalProgramEnded(int startError, uint16_t completion) {
  if (!on) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ms =
      (now.tv_sec - started.tv_sec) * 1000LL + (now.tv_nsec - started.tv_nsec) / 1000000;
  char how[32];
  if (startError != 0) std::snprintf(how, sizeof how, "error=%d", startError);
  else if (completion >> 8) std::snprintf(how, sizeof how, "signal=%u", completion & 0xFFu);
  else std::snprintf(how, sizeof how, "exit=%u", completion & 0xFFu);
  char text[1536];
  const int n = Who(text, sizeof text);
  std::snprintf(text + n, sizeof text - n, " %s time=%lld.%03llds end: %s", how, ms / 1000,
                ms % 1000, command);
  Send(text);
}
