#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/core/data/Conversions.h"

namespace kelvo {

// Loose named values of the game's tuning: "constant" rows with a group, a name
// and a value, from "properties/constants.xml" and "properties\branches". Code
// looks values up by group and name; a subsystem may register a group reader that
// receives its whole group after every load.
//
// A lookup creates the group and the name (as empty) when they are missing, so a
// missing constant reads as 0 or the empty text. Main thread only.
class CConstants {
public:
    using Group = std::map<std::string, std::string>;
    using GroupReader = std::function<void(Group const& values)>;

    // The registry, created on first use and destroyed at exit; a use after its
    // destruction throws std::logic_error ("Dead Reference Detected").
    static CConstants& Instance();
    // AddGroupReader on the registry.
    static void RegisterGroupReader(std::string const& group, GroupReader reader);

    // Enters or replaces the reader of the group.
    void AddGroupReader(std::string const& group, GroupReader reader);

    // Reads the file's "constant" rows (a later row overrides an earlier one with
    // the same group and name), then runs every group reader in ascending order of
    // group names. A file that cannot be loaded changes nothing and runs no
    // reader; false then.
    bool Load(std::string const& path);

    void GetString(std::string const& group, std::string const& name, std::string& value);
    // The value as atoi reads it (0 for an empty or non-numeric text).
    int32_t GetInt(std::string const& group, std::string const& name, int32_t& value);
    // The value as atof reads it.
    void GetFloat(std::string const& group, std::string const& name, float& value);
    float GetFloatValue(std::string const& group, std::string const& name);
    // The value read as a point "%f %f"; (0, 0) for a missing or other text.
    Engine::Vector2 GetPointValue(std::string const& group, std::string const& name);

private:
    std::map<std::string, Group> m_Values;
    std::map<std::string, GroupReader> m_GroupReaders;
};

// Converts one value of a group that a group reader receives; a missing name
// reads as the empty text (so as 0, 0.0 or empty), like a missing constant.
template <typename T>
void ReadGroupValue(CConstants::Group const& values, char const* name, T& value)
{
    auto const found = values.find(name);
    FromText(found != values.end() ? found->second : std::string(), value);
}

}
