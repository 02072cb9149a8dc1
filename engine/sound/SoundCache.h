#pragma once

#include "platform/AudioFormat.h"

#include <cstdint>
#include <string>

namespace Engine {

// The sound cache: decoded sounds kept as WAV files in the folder "cached\"
// under the per-user data folder, so that compressed sounds are decoded once.
// A cache file names its source file and that file's last-write time, and
// scrambles its samples with a one-byte key; a plain WAV file has neither.

// The cache file of a sound named without extension: the per-user data folder,
// "cached\", the name and ".wav". Empty for a name that is not relative (two
// characters or fewer, a leading separator, a drive letter) and while no
// per-user data folder is set: the data folder is never written to.
std::string GetSoundCachePath(std::string const& fileName);

// The last-write time of a plain file as a Windows file time; false, with 0,
// when there is no such file (a file only inside the pak archive among them).
bool GetTheFileTime(std::string const& path, uint64_t& fileTime);

// Writes the sound as a cache file of the source path. False when it cannot be written.
bool WriteSoundCacheFile(std::string const& cachePath, plat::AudioData const& sound, std::string const& sourcePath);
// Writes the sound as a plain WAV file.
bool WritePlainWavFile(std::string const& path, plat::AudioData const& sound);

}
