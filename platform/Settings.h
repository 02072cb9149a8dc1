#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace plat {

// The game's settings, kept the way the registry kept them: keys holding named,
// typed values. Each key is one file, "settings.txt", in a folder of its own:
// the key "Halvane Studio\Floeward 2" lives in
// $XDG_CONFIG_HOME/Halvane Studio/Floeward 2/ and its sub-key "Test3D" in the
// folder Test3D below that. Every write replaces the file atomically and keeps
// the previous one as settings.txt.bak; a damaged file (an empty one too: every
// written file has a heading) is set aside as
// settings.txt.bad and reads as the backup, or as an empty key.
//
// The file is text, one value a line, "name=type:data":
//   MusicVolume=dword:85       a 32-bit integer, written signed
//   DemoJumpTime=sz:1:30       a text
//   Blob=hex3:00ff10           any other type: its number and the bytes in hex
// In names and texts, '%', '=', control characters and bytes 0x7F and above are
// written as %XX, and so is a '#' that begins a name. Lines starting with '#'
// and empty lines are ignored.
//
// A file that exists but cannot be read (no permission) is left as it is: reads
// fail, so the game runs on its defaults, and writes do nothing. That, a damaged
// file and a failed write are each told on the developer's console (once a run)
// with the file and the reason.

// Value types, with the registry's numbers.
enum : uint32_t {
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

struct SettingValue {
    uint32_t m_Type = 0;
    std::string m_Data; // the value's bytes; a REG_DWORD has four, low byte first

    bool operator==(SettingValue const& other) const { return m_Type == other.m_Type && m_Data == other.m_Data; }
};

using SettingValues = std::map<std::string, SettingValue>;

// The largest settings file read; a bigger one counts as damaged.
constexpr size_t MaxSettingsFileSize = 1 << 20;

// keyPath is a registry-style path, its parts separated by backslashes or
// slashes ("Halvane Studio\Floeward 2\Test3D"). A path with an empty part, "."
// or ".." names no key: reads fail and writes do nothing.

// Stores the value, creating the key's folders (0700). False when the folder or
// file cannot be written, or the file cannot be read.
bool WriteSetting(std::string const& keyPath, std::string const& name, SettingValue const& value);
// False when the key or the value does not exist.
bool ReadSetting(std::string const& keyPath, std::string const& name, SettingValue& value);
void EraseSetting(std::string const& keyPath, std::string const& name);

// The key's file; empty when keyPath names no key or there is no settings folder.
std::string SettingsFileName(std::string const& keyPath);

// The file format. Parsing is all or nothing: false (and values empty) for a
// file with any line that is not a well-formed value, or one larger than
// MaxSettingsFileSize; error, when given, then receives the reason.
bool ParseSettingsFile(std::string const& contents, SettingValues& values, std::string* error = nullptr);
std::string FormatSettingsFile(SettingValues const& values);

}
