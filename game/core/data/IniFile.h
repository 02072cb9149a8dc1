#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/support/StringHelpers.h"

namespace kelvo {

// A Windows-style initialisation file ("game.ini", "xml.sig"): "[section]" lines
// and "key=value" lines below them; section and key names ignore letter case, and
// the first of two equal keys counts. Lines starting with ";" are comments.
class CIniFile {
public:
    // Reads the file; false when it cannot be read (every key is missing then).
    bool Load(std::string const& path);

    // The value's leading decimal integer, as the platform's profile-integer
    // reader takes it; defaultValue when the key is missing.
    int64_t GetInt(std::string const& section, std::string const& key, int64_t defaultValue = 0) const;
    // The section's keys in file order.
    std::vector<std::string> GetKeys(std::string const& section) const;

private:
    struct Section {
        std::vector<std::string> m_Keys;
        std::map<std::string, std::string, Engine::LessNoCase> m_Values;
    };
    std::map<std::string, Section, Engine::LessNoCase> m_Sections;
};

}
