/*
 * Folds the host's errno values into the few DOS error codes callers return; 0 stays success and
 * unlisted values become 31.
 */
#include <cerrno>

#include "dos/internal.h"

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    // A missing parent directory also raises ENOENT, so it comes out as 2 here, not 3.
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return 5;
    case EBADF: return 6;
    // vfork fails with EAGAIN at the process limit, so that start reports 8.
    case ENOMEM: case E2BIG: case EAGAIN: return 8;
    case ENOEXEC: return 11;
    case ENXIO: case ENODEV: case EBUSY: return 21;
    case EEXIST: return 80;
    default: return 31;  // general failure
  }
}
