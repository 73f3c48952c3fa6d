#pragma once
// What the console's own files share and nobody else calls.

// The lazy synchronisation: send VCRTAttr, or the window of VCRTWinMin/VCRTWinMax, only when
// it differs from what was last sent to the driver.
void VCRTSyncChangedAttr();
void VCRTSyncChangedWindow();

// Binds the standard input and output text files to the console and opens them; a failure
// to open either is the run-time I/O error.
void VCRTBindStdio();
