#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/MappedFile.h"

namespace plat {

// The game's data names files the way it was written on a case-blind file system:
// with backslashes and any letter case (properties\resources.xml). Every plain-file
// open goes through ResolveFileName so those names find the files on Linux.

// Maps every '\' to '/', then matches each path component without regard to letter
// case against what exists on disk (an exact match is preferred). A component that
// does not exist is kept as written, so the result names a new file where one is made.
std::string ResolveFileName(std::string const& name);

// fopen of the resolved name. For writing, the existing folders are resolved and a
// new file name is kept as written.
FILE* OpenFile(char const* name, char const* mode);

// The size in bytes of an open regular file; false for anything else (a folder,
// a pipe) or when the system cannot tell.
bool GetOpenFileSize(FILE* file, uint64_t& size);

std::string GetCurrentDirectory();
// Makes one folder, private to the user (0700): every folder the game makes
// holds its own files (saves, caches, logs). True when the folder exists afterwards.
bool MakeDirectory(std::string const& path);
bool RemoveDirectory(std::string const& path);
bool DeleteFile(std::string const& path);

struct DirectoryEntry {
    std::string m_Name;
    bool m_IsDirectory = false;
    uint64_t m_Size = 0;
    int64_t m_ModifiedSeconds = 0; // seconds since 1970 UTC
};

// The entries of a folder, without "." and "..". False when the folder cannot be read.
bool ListDirectory(std::string const& folder, std::vector<DirectoryEntry>& entries);

// Facts about one file or folder; m_Name is the last component of the resolved name.
bool GetFileInfo(std::string const& name, DirectoryEntry& info);

}
