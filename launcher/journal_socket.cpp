/*
 * Gives the journal's Send the path its datagram socket connects to.
 */
#include "launcher/journal.h"

const char* JournalSocketPath() { return "/dev/log"; }
