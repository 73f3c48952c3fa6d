#pragma once
// The menu program from its start: it initialises every part, finds the launcher's
// hand-off block from its command line, refuses to run when it was not started by the
// launcher, opens the menu screen and runs the menus.

#include <cstdint>
#include <string_view>

// The files of the menus, read from the current directory, and the resource directory that
// holds the menus.
constexpr char kMenuFile[] = "zoliv.vrf";
constexpr int16_t kMenuFileLines = 200;
constexpr char kMenuDirectory[] = "\\DOS\\ENGLISH\\";
constexpr char kMenuHelpFile[] = "ZOLIV.HLP";

// Every part initialises its own state, lowest layer first: the one start-up of the run time,
// for the menu program and for every other program made of its parts (the tests' too).
void InitParts();

// The whole run of the menu program; every way out of it is an exit.
[[noreturn]] void MenuMain(int argc, char** argv);
// The start of every run that shows the menus: an exit with an error says why on standard
// error, the terminal is taken, every part initialised and the home directory found.
void StartMenuParts(std::string_view doing);
// Its start, up to the menus: the parts initialised, the launcher's block found (or the
// refusal), the menu screen opened and the launcher's last start error shown.
void MenuStart(int argc, char** argv);

// Opens the menu screen from the switches found in the arguments ("/m" the black-and-white
// look, "/ng" no palette and no widget font), with the title, message and status lines and
// the F1 help.
void OpenMenuScreen(int argc, char** argv);
// Loads the resource file and selects the menus' directory.
void LoadMenus();
