/*
 * Collects named byte blocks in memory and lays them out as one pak archive: header, directory,
 * end marker, then the data, every byte XORed with the scramble byte. Entries come from AddEntry
 * directly or from a recursive folder walk, and their order in m_Entries becomes the archive's
 * order. Write calls Build first, so a refused archive never touches the target file.
 */
#include "engine/support/pak/PakWriter.h"

#include "engine/support/pak/PakFormat.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>

namespace {

void AppendByte(std::vector<uint8_t>& archive, uint8_t value)
{
    archive.push_back(value ^ kPakScrambleByte);
}

// Lowest byte first, whatever the machine's byte order: 0x01020304 is appended as 04 03 02 01,
// each then scrambled.
void AppendUInt32(std::vector<uint8_t>& archive, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        AppendByte(archive, static_cast<uint8_t>(value >> shift));
}

void AppendUInt64(std::vector<uint8_t>& archive, uint64_t value)
{
    AppendUInt32(archive, static_cast<uint32_t>(value));
    AppendUInt32(archive, static_cast<uint32_t>(value >> 32));
}

bool ReadWholeFile(std::string const& name, std::vector<uint8_t>& data)
{
    FILE* file = plat::OpenFile(name.c_str(), "rb");
    if (!file)
        return false;
    data.clear();
    uint8_t chunk[65536];
    size_t length = 0;
    while ((length = fread(chunk, 1, sizeof(chunk), file)) > 0)
        data.insert(data.end(), chunk, chunk + length);
    // fread returns 0 both at the end and on an error, so only ferror tells them apart, and it has
    // to be asked before the file is closed.
    bool const failed = ferror(file) != 0;
    fclose(file);
    return !failed;
}

}

void PakWriter::AddEntry(std::string name, std::vector<uint8_t> data, uint64_t fileTime)
{
    m_Entries.push_back(Entry{ std::move(name), std::move(data), fileTime });
}

bool PakWriter::AddFolder(std::string const& folder, std::string& error)
{
    return AddFolderEntries(folder, std::string(), error);
}

// On failure the entries added so far stay in m_Entries.
bool PakWriter::AddFolderEntries(std::string const& folder, std::string const& prefix, std::string& error)
{
    std::vector<plat::DirectoryEntry> entries;
    if (!plat::ListDirectory(folder, entries)) {
        error = "cannot list the folder " + folder;
        return false;
    }
    // Sorting makes the archive's order independent of the order in which the file system lists
    // names.
    std::sort(entries.begin(), entries.end(), [](auto const& a, auto const& b) { return a.m_Name < b.m_Name; });
    for (plat::DirectoryEntry const& entry : entries) {
        std::string const path = folder + "/" + entry.m_Name;
        std::string const name = prefix + entry.m_Name;
        if (entry.m_IsDirectory) {
            // Stored names join folders with a backslash, while the path on disk uses a slash.
            if (!AddFolderEntries(path, name + "\\", error))
                return false;
            continue;
        }
        std::vector<uint8_t> data;
        if (!ReadWholeFile(path, data)) {
            error = "cannot read " + path;
            return false;
        }
        AddEntry(name, std::move(data), FileTimeFromUnixSeconds(entry.m_ModifiedSeconds));
    }
    return true;
}

bool PakWriter::Build(std::vector<uint8_t>& archive, std::string& error) const
{
    archive.clear();
    uint64_t total = 9; // header and end marker
    for (Entry const& entry : m_Entries) {
        if (entry.m_Name.size() > kPakMaxNameLength) {
            error = "the name " + entry.m_Name + " is longer than " + std::to_string(kPakMaxNameLength) + " bytes";
            return false;
        }
        // 14 is the flag byte, the length byte, 4 bytes of size and 8 of time. One entry "a.txt"
        // with 3 data bytes gives 9 + 14 + 5 + 3 = 31.
        total += 14 + entry.m_Name.size() + entry.m_Data.size();
    }
    if (total > kPakMaxArchiveSize) {
        error = "the archive would be larger than 2 GB";
        return false;
    }

    archive.reserve(static_cast<size_t>(total));
    AppendUInt32(archive, kPakMagic);
    AppendUInt32(archive, kPakVersion);
    for (Entry const& entry : m_Entries) {
        AppendByte(archive, 0);
        AppendByte(archive, static_cast<uint8_t>(entry.m_Name.size()));
        for (char character : entry.m_Name)
            AppendByte(archive, static_cast<uint8_t>(character));
        AppendUInt32(archive, static_cast<uint32_t>(entry.m_Data.size()));
        AppendUInt64(archive, entry.m_FileTime);
    }
    AppendByte(archive, kPakEndOfDirectory);
    // The directory stores sizes but no offsets, so the data must follow in exactly the
    // directory's order.
    for (Entry const& entry : m_Entries) {
        for (uint8_t value : entry.m_Data)
            AppendByte(archive, value);
    }
    return true;
}

bool PakWriter::Write(std::string const& path, std::string& error) const
{
    std::vector<uint8_t> archive;
    if (!Build(archive, error))
        return false;
    FILE* file = plat::OpenFile(path.c_str(), "wb");
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    bool const written = fwrite(archive.data(), 1, archive.size(), file) == archive.size();
    // fclose flushes buffered bytes and can fail itself, so it runs first, even after a short
    // write; the incomplete file is then deleted.
    if (fclose(file) != 0 || !written) {
        plat::DeleteFile(path);
        error = "cannot write " + path;
        return false;
    }
    return true;
}
