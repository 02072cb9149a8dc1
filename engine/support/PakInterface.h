#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Every data file is read through these functions: from a pak archive when one
// holds the name, else from the plain file in the data folder. They behave like
// the standard buffered-file functions.

struct PakRecord;

struct PakFileHandle {
    PakRecord* m_Record = nullptr; // null for a plain file
    int32_t m_Position = 0;        // read position inside the entry, 0..size
    FILE* m_File = nullptr;        // the plain file; null for an archive entry
};

PakFileHandle* PakFileOpen(char const* name, char const* mode);
int PakFileClose(PakFileHandle* handle);
int PakFileSeek(PakFileHandle* handle, long offset, int origin);
int PakFileTell(PakFileHandle* handle);
size_t PakFileRead(void* buffer, int elementSize, int count, PakFileHandle* handle);
int PakFileGetChar(PakFileHandle* handle);
int PakFileUngetChar(int character, PakFileHandle* handle);
int PakFileAtEnd(PakFileHandle* handle);

// FIXME: the archive classes (PakInterfaceBase, PakInterface, gPakInterface) are being added.
