#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// The files of the sound cache, a folder under the per-user data folder.

// Writes the bytes as the named file (resolved like every plain-file open),
// readable and writable by this user only, replacing a file of that name. A
// write that fails leaves no file behind. False when it fails.
bool WriteSoundCacheFile(std::string const& name, void const* bytes, size_t size);

// The last change of the named plain file as a Windows file time (100-ns units
// since 1601-01-01 UTC); false, with 0, when there is no such file.
bool GetSourceFileTime(std::string const& name, uint64_t& fileTime);

}
