#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The loadable segments and allocated sections of an ELF program or library
// file, read from its headers, to turn a place in the loaded image into a
// section and an offset within it, the way a linker map counts.
class ElfFile {
public:
    // False when the file cannot be read or is not a 64-bit ELF file.
    bool Load(std::string const& path);
    // The section (its index in the file's section table) holding the byte of
    // the file at fileOffset once loaded, and the offset from the section's start.
    bool Locate(uint64_t fileOffset, uint32_t& section, uint64_t& offset) const;
    // The section's index by its name (".text"), or 0.
    uint32_t FindSection(std::string const& name) const;
    // The section's start as a virtual address of the file, or 0.
    uint64_t GetSectionAddress(uint32_t section) const;

private:
    struct Segment {
        uint64_t m_FileOffset = 0;
        uint64_t m_FileSize = 0;
        uint64_t m_Address = 0;
    };
    struct Section {
        std::string m_Name;
        uint64_t m_Address = 0;
        uint64_t m_Size = 0;
        bool m_Allocated = false;
    };
    std::vector<Segment> m_Segments;
    std::vector<Section> m_Sections;
};

// The readable form of a compiler's symbol name; the name itself when it is
// not a mangled one.
std::string DemangleSymbol(std::string const& name);

}
