#pragma once
// What the DOS services share among themselves: the drive mapping, errno translation and
// the device streams behind handles.

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/files.h"

// The host directory that is the root of a drive letter ('A'..'Z'), empty when unmapped.
std::string DosDriveRoot(char drive);
// A host path in DOS form: the drive whose root holds it, then the rest with "\".
std::string DosHostToDos(const std::string& hostPath);
// The device a single name component designates (with or without colon and extension).
DosDevice DosDeviceName(std::string_view component);
// True for the characters DOS would compare without regard to case.
bool DosSameName(std::string_view a, std::string_view b);

// The usual translation of an errno into a DOS error code.
int DosErrorFromErrno(int err);

// Read-only as DOS shows it: the file may not be written (also for a superuser, who would be
// allowed to: the attribute is what counts).
bool DosHostReadOnly(const std::string& hostPath, unsigned mode);

// Handle positioning, for appending to text files.
int DosSeek(uint16_t handle, int64_t offset, int whence, int64_t& position);
int DosTruncateHere(uint16_t handle);
bool DosHandleIsDevice(uint16_t handle);

// A device opened behind a handle.
struct DosDeviceStream;
int DeviceOpen(DosDevice device, bool forWriting, DosDeviceStream*& stream);
int DeviceRead(DosDeviceStream& s, void* buffer, uint16_t count, uint16_t& done);
int DeviceWrite(DosDeviceStream& s, const void* buffer, uint16_t count, uint16_t& done);
// Ends the output (a printer job is handed to the spooler here) and frees the stream.
int DeviceClose(DosDeviceStream* s);
