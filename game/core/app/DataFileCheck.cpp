/*
 * Runs the mapped bytes of a folder's XML files through a table-driven CRC and either writes the
 * results as an ini section or compares them with one. Both directions share one listing function,
 * so the names written and the names checked follow the same rule. The check goes from folder to
 * signature first, then from signature to folder, and ends at the first file that fails.
 */
#include "game/core/app/DataFileCheck.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "game/core/data/IniFile.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"

namespace kelvo {

namespace {

    char const kSection[] = "crc";

    std::array<uint32_t, 256> MakeCrcTable()
    {
        // Each entry is what eight shifts make of one byte value. For 128 the first seven shifts
        // bring the bit down to 1 and the eighth gives 0xEDB88320, so that is table[128].
        std::array<uint32_t, 256> table{};
        for (uint32_t index = 0; index < 256; ++index) {
            uint32_t value = index;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            table[index] = value;
        }
        return table;
    }

    bool IsXmlFile(plat::DirectoryEntry const& entry)
    {
        // The length test must come before substr: size() - 4 is unsigned and would wrap for a
        // shorter name, which makes substr throw.
        std::string const& name = entry.m_Name;
        return !entry.m_IsDirectory && name.size() >= 4
            && Engine::StringToUpper(name.substr(name.size() - 4)) == ".XML";
    }

    // The property files the check covers, in name order.
    std::vector<std::string> ListPropertyFiles(std::string const& propertiesFolder)
    {
        std::vector<plat::DirectoryEntry> entries;
        plat::ListDirectory(propertiesFolder, entries);
        std::vector<std::string> names;
        for (plat::DirectoryEntry const& entry : entries) {
            if (IsXmlFile(entry))
                names.push_back(entry.m_Name);
        }
        // Sorting makes the signature text, and the file reported first, independent of the order
        // in which the directory is listed.
        std::sort(names.begin(), names.end(), Engine::StringLessNoCase);
        return names;
    }

}

uint32_t Crc32(uint8_t const* bytes, size_t length)
{
    static std::array<uint32_t, 256> const table = MakeCrcTable();
    uint32_t crc = 0;
    // The register's low byte, mixed with the input byte, picks the entry. The single byte 0x80
    // therefore gives table[128].
    for (size_t index = 0; index < length; ++index)
        crc = (crc >> 8) ^ table[(crc ^ bytes[index]) & 0xFF];
    return crc;
}

bool CheckFileCrc32(std::string const& path, uint32_t expected)
{
    plat::MappedFile file;
    return file.Open(path) && Crc32(file.GetData(), file.GetSize()) == expected;
}

std::string MakeSignatureText(std::string const& propertiesFolder)
{
    std::string const folder = Engine::AddTrailingSlash(propertiesFolder);
    std::string text = std::string("[") + kSection + "]\n";
    for (std::string const& name : ListPropertyFiles(propertiesFolder)) {
        plat::MappedFile file;
        if (file.Open(folder + name))
            text += name + "=" + std::to_string(Crc32(file.GetData(), file.GetSize())) + "\n";
    }
    return text;
}

DataCheckResult CheckDataFiles(std::string const& signaturePath, std::string const& propertiesFolder)
{
    DataCheckResult result;
    CIniFile signature;
    signature.Load(signaturePath);
    std::string const folder = Engine::AddTrailingSlash(propertiesFolder);
    // Fills the captured result and returns a copy, so one return statement records the name and
    // ends the check.
    auto const fail = [&result](std::string const& name) {
        result.m_Passed = false;
        result.m_FailedFile = name;
        return result;
    };

    for (std::string const& name : ListPropertyFiles(propertiesFolder)) {
        auto const expected = static_cast<uint32_t>(signature.GetInt(kSection, name));
        if (!CheckFileCrc32(folder + name, expected))
            return fail(name);
    }
    // A deleted file cannot turn up in the folder listing above, so the signature's keys are
    // walked as well. A directory with the listed name counts as missing.
    for (std::string const& listed : signature.GetKeys(kSection)) {
        plat::DirectoryEntry info;
        if (!plat::GetFileInfo(folder + listed, info) || info.m_IsDirectory)
            return fail(listed);
    }
    return result;
}

}
