#pragma once
// The menu program from its start: it initialises every part, finds the launcher's
// hand-off block from its command line, and refuses to run when it was not started by the
// launcher.

// The whole run of the menu program; every way out of it is an exit.
[[noreturn]] void MenuMain(int argc, char** argv);
