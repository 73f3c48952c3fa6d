#pragma once
// The menus edited where they are seen: the menu program's windows, cascade and pick lists
// over the menus as changed so far, with the keys of the editor.

#include "editor/session.h"

// The keys, as the status and message lines show them and F1 lists them.
constexpr char kEditStatusLine[] = "<F2> Save  <F4> Action  <F9> Undo|<F1> Help ";
constexpr char kEditKeysLine[] =
    "Ins Add  Del Remove  <F3> Text  <F5> Separator  <F6> Rename  <F7> Up  <F8> Down";

// Runs on the open menu screen until the writer leaves the main menu.
void EditMenus(TEditSession& s);
