/*
 * Reads the program and section headers of a 64-bit ELF file and maps file offsets to places
 * within sections. Load fills m_Segments and m_Sections, which the lookups only read, so it has to
 * come first. Locate goes from a file offset through a loadable segment to an address, and from
 * there to a section. Section numbers are positions in the file's section header table.
 */
#include "platform/ElfFile.h"

#include <cxxabi.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace plat {

namespace {

    template <typename T>
    bool ReadAt(std::ifstream& file, uint64_t offset, T& value)
    {
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(reinterpret_cast<char*>(&value), sizeof(value));
        return file.good();
    }

}

bool ElfFile::Load(std::string const& path)
{
    m_Segments.clear();
    m_Sections.clear();
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64)
        return false;
    for (uint16_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // Steps by the entry size the header states, not by the size of the struct.
        if (!ReadAt(file, header.e_phoff + uint64_t{ i } * header.e_phentsize, segment))
            return false;
        if (segment.p_type == PT_LOAD)
            m_Segments.push_back(Segment{ segment.p_offset, segment.p_filesz, segment.p_vaddr });
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (uint16_t i = 0; i < header.e_shnum; ++i)
        if (!ReadAt(file, header.e_shoff + uint64_t{ i } * header.e_shentsize, sections[i]))
            return false;
    std::string names;
    // Without a readable name table the sections get empty names and Load still succeeds.
    if (header.e_shstrndx < sections.size()) {
        Elf64_Shdr const& table = sections[header.e_shstrndx];
        names.resize(table.sh_size);
        file.seekg(static_cast<std::streamoff>(table.sh_offset));
        file.read(names.data(), static_cast<std::streamsize>(names.size()));
        if (!file.good())
            names.clear();
    }
    for (Elf64_Shdr const& section : sections) {
        Section entry;
        if (section.sh_name < names.size())
            entry.m_Name = names.c_str() + section.sh_name;
        entry.m_Address = section.sh_addr;
        entry.m_Size = section.sh_size;
        entry.m_Allocated = (section.sh_flags & SHF_ALLOC) != 0;
        // Sections that are not loaded are kept too, so that an index here equals the index in the
        // file.
        m_Sections.push_back(entry);
    }
    return true;
}

bool ElfFile::Locate(uint64_t fileOffset, uint32_t& section, uint64_t& offset) const
{
    for (Segment const& segment : m_Segments) {
        // Compares a difference, because the sum of offset and size could wrap.
        if (fileOffset < segment.m_FileOffset || fileOffset - segment.m_FileOffset >= segment.m_FileSize)
            continue;
        // A segment at file offset 0x1000 and address 0x401000 puts file offset 0x1234 at
        // 0x401234; in a section starting at 0x401200 that is offset 0x34.
        uint64_t address = fileOffset - segment.m_FileOffset + segment.m_Address;
        for (size_t i = 0; i < m_Sections.size(); ++i) {
            Section const& candidate = m_Sections[i];
            if (candidate.m_Allocated && address >= candidate.m_Address
                && address - candidate.m_Address < candidate.m_Size) {
                section = static_cast<uint32_t>(i);
                offset = address - candidate.m_Address;
                return true;
            }
        }
    }
    return false;
}

uint32_t ElfFile::FindSection(std::string const& name) const
{
    for (size_t i = 0; i < m_Sections.size(); ++i)
        if (m_Sections[i].m_Name == name)
            return static_cast<uint32_t>(i);
    // Index 0 is ELF's reserved null section, so 0 can stand for not found.
    return 0;
}

uint64_t ElfFile::GetSectionAddress(uint32_t section) const
{
    return section < m_Sections.size() ? m_Sections[section].m_Address : 0;
}

std::string DemangleSymbol(std::string const& name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    // A name that is not mangled, such as main, comes back unchanged. Otherwise the buffer is
    // malloc'd and has to be freed here.
    if (!readable)
        return name;
    std::string result = readable;
    std::free(readable);
    return result;
}

}
