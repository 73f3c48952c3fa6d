#pragma once
// Snapshots of the screen settings, newest first.

void WSaveState();
// Nothing when no snapshot is kept.
void WRestoreState();
