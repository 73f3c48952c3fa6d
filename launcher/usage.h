/*
 * Builds the --help text at compile time from adjacent string literals, which LauncherMain writes
 * to standard output with fputs. The settings are a macro, not a constant, because only literals
 * can be joined this way. fputs adds no line end, so each line of text, the last included, carries
 * its own.
 */
#pragma once
// What --help says: the launcher's usage, and the settings both programs read.

#define ZOL_USAGE_SETTINGS                                                                  \
  "Environment:\n"                                                                          \
  "  ZOL            home directory of the programs the menus run (DOS form, C:\\...)\n"     \
  "  COMSPEC        command interpreter of PROMPT items (else the user's shell)\n"          \
  "  MONO, BW       TRUE: alerts and buttons in black and white, as /m\n"                   \
  "  HIREZ          TRUE: ask for more rows\n"                                              \
  "  PATH           where ZOLIV.HLP is looked for after the current directory\n"            \
  "  ZOLPC_ADAPTER  vga (default), ega, cga, mda, hercules\n"                               \
  "  ZOLPC_COLORS   auto (default), truecolor, 256, 16, 8, mono\n"                          \
  "  ZOLPC_DRIVE_C ... ZOLPC_DRIVE_Z   host directory of a drive (C: is /)\n"               \
  "  ZOLPC_LPT1 ... ZOLPC_LPT4         printer: a device file or an lp destination\n"       \
  "  ZOLPC_COM1 ... ZOLPC_COM4         serial device files\n"                               \
  "  ZOLPC_HEAP     heap of the menu program in bytes (default 500000)\n"                   \
  "  ESCDELAY       milliseconds that tell ESC from a key sequence (default 25)\n"

// The macro brings the "Environment:" heading and must end with a line end, since the ZOLIV_MENUS
// and ZOLIV_LOG lines continue its list. Keep the blank between "\n" and ZOL_USAGE_SETTINGS:
// without it the name would be read as a suffix of the literal and the macro not expanded. As an
// inline variable the text is one object, however many sources include it.
inline constexpr char kLauncherUsage[] =
    "Usage: zoliv [WORD]...\n"
    "Runs the ZOL IV menus of the current directory (zoliv.vrf, help in ZOLIV.HLP) and the\n"
    "programs chosen in them, until ESC in the main menu.\n"
    "\n"
    "The words are passed on to the menu program and, as arguments, to every program it\n"
    "runs. The menu program reads two of them:\n"
    "  /m             alerts and buttons in black and white\n"
    "  /ng            no palette and no widget font\n"
    "\n"
    "  zoliv --help     this text\n"
    "  zoliv --version  the version\n"
    "\n" ZOL_USAGE_SETTINGS
    "  ZOLIV_MENUS    the menus shared by the accounts without a zoliv.vrf (else /etc/zoliv)\n"
    "  ZOLIV_LOG      syslog: a line for each program started and ended; off: none\n"
    "                 (unset: syslog for a login shell)\n"
    "\n"
    "See zoliv(1), zolmenu(1), zoliv.vrf(5) and ZOLIV.HLP(5).\n";
