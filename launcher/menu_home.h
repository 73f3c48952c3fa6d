#pragma once
// Where the menus come from: the directory the launcher starts in (for a login shell, the
// home directory) when it has a zoliv.vrf of its own, else the menus shared by every account.

// Makes the current directory that of the menus: it stays when it holds a zoliv.vrf (of any
// kind: the user's own file always wins); else it is the directory ZOLIV_MENUS names, when
// that holds a readable zoliv.vrf that is a regular file, else /etc/zoliv when it holds one.
// A ZOLIV_MENUS that cannot be taken, and an /etc/zoliv/zoliv.vrf that cannot, are said in
// one line on standard error each; the menu program then finds no menus where it started,
// and says so.
void FindMenuHome();
