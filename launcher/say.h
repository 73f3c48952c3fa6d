#pragma once
// The launcher's lines on standard error.

#include <initializer_list>
#include <string_view>

// One line: "zoliv: " and the pieces, then a line end, in one write where it fits. Every
// control character of the pieces shows as \xNN, as in the menu program's lines: a name
// from the file system (a directory someone else made) cannot send the terminal sequences.
// Takes nothing from the heap.
void Say(std::initializer_list<std::string_view> pieces);
