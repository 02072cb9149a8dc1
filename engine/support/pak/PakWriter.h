#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a pak archive (the layout in PakFormat.h) from entries or a whole folder.
class PakWriter {
public:
    // Adds one entry; name uses backslashes between folders. An entry of a name
    // added before is stored twice, and the reader serves the later one.
    void AddEntry(std::string name, std::vector<uint8_t> data, uint64_t fileTime);

    // Adds every file below folder, named relative to it with backslashes, in name
    // order, with the files' modification times. False when a file cannot be read.
    bool AddFolder(std::string const& folder, std::string& error);

    // The archive's bytes. False when the entries do not fit the format (a name
    // longer than 255 bytes, an archive of 2 GB or more).
    bool Build(std::vector<uint8_t>& archive, std::string& error) const;

    // Builds the archive and writes it to path; a partly written file is removed.
    bool Write(std::string const& path, std::string& error) const;

private:
    struct Entry {
        std::string m_Name;
        std::vector<uint8_t> m_Data;
        uint64_t m_FileTime = 0;
    };

    bool AddFolderEntries(std::string const& folder, std::string const& prefix, std::string& error);

    std::vector<Entry> m_Entries;
};
