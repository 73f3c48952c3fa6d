#pragma once
// zolmenu --edit [FILE]: the menus of FILE (zoliv.vrf of the current directory) edited on
// the menu screen, started directly in a terminal.

// Refuses, with one line on standard error and exit code 1, a file that is not a regular
// file or cannot be written, in a directory where no new file can be made, and a file with
// errors that stop the menu program (listed as the checker lists them). Otherwise edits it
// (one that does not exist yet starts as an empty main menu) and ends with 0.
int EditMain(int argc, char** argv);
