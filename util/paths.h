#pragma once
// DOS file names: drive letter and colon, directories separated by backslashes (or slashes,
// which DOS takes as well), an 8.3 base name.

#include "base/pstring.h"

// path with one backslash appended, unless it is empty or ends with a colon, a backslash or
// a slash.
PString AddBackslash(const PString& path);
// True when DOS finds a file matching name (cut to 79; wildcards allowed) among ordinary,
// read-only, hidden, system and archive files; directories and volume labels do not count.
bool FileExists(const PString& name);
// The directory part of a path, up to its last backslash or slash; at most 67 characters.
PString DirPart(const PString& path);
// The file part of name with the wildcard mask laid over it ("*.*" gives base, dot,
// extension); at most 79 characters.
PString MaskName(const PString& name, const PString& mask);
