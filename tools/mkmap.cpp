// mkmap: writes the program's map file in the classic linker-map text format
// from the output of `readelf -SW -sW <program>` (sections and symbols) and
// `objdump --dwarf=decodedline <program>` (line numbers), so that a crash text's
// logical addresses (section:offset) can be named.
//
// Usage: mkmap <program> <map file to write>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Section {
    uint32_t m_Index = 0;
    std::string m_Name;
    uint64_t m_Address = 0;
    uint64_t m_Size = 0;
};

struct LineEntry {
    int32_t m_Line = 0;
    uint32_t m_Section = 0;
    uint64_t m_Offset = 0;
};

// The path in single quotes for the shell, its own single quotes escaped.
std::string Quoted(std::string const& path)
{
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Output(std::string const& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char piece[65536];
    size_t count;
    while ((count = std::fread(piece, 1, sizeof(piece), pipe)) > 0)
        output.append(piece, count);
    pclose(pipe);
    return output;
}

std::vector<std::string> Words(std::string const& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

bool ParseHex(std::string const& text, uint64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 16);
    return *end == 0;
}

// "  [16] .text  PROGBITS  0000000000001040 001040 000185 ..." and, after the
// section table, "    27: 0000000000001139    11 FUNC    GLOBAL DEFAULT   16 main".
void ReadElfListing(
    std::istream& input, std::vector<Section>& sections, std::map<std::pair<uint32_t, uint64_t>, std::string>& symbols)
{
    std::string line;
    while (std::getline(input, line)) {
        size_t open = line.find('[');
        size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open
            && line.find_first_not_of(' ') == open) {
            std::vector<std::string> words = Words(line.substr(close + 1));
            Section section;
            section.m_Index = static_cast<uint32_t>(std::strtoul(line.c_str() + open + 1, nullptr, 10));
            if (words.size() >= 5 && ParseHex(words[2], section.m_Address) && ParseHex(words[4], section.m_Size)) {
                section.m_Name = words[0];
                sections.push_back(section);
            }
            continue;
        }
        std::vector<std::string> words = Words(line);
        if (words.size() < 8 || words[0].back() != ':' || words[3] != "FUNC")
            continue;
        uint64_t value = 0;
        char* end = nullptr;
        unsigned long index = std::strtoul(words[6].c_str(), &end, 10);
        if (!ParseHex(words[1], value) || *end != 0 || value == 0)
            continue;
        for (Section const& section : sections)
            if (section.m_Index == index && value >= section.m_Address) {
                symbols[{ section.m_Index, value - section.m_Address }] = words[7];
                break;
            }
    }
}

// The data line names its file without folders; the header names the current
// file in full.
std::string Source(std::string const& header, std::string const& name)
{
    size_t slash = header.rfind('/');
    return header.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name) == 0 ? header : name;
}

// "CU: ./src/a.cpp:", "a.cpp:" or "/usr/include/b.h:" name the current file;
// data lines are "a.cpp   12   0x1139   [view]   [x]".
void ReadLineListing(
    std::istream& input, std::vector<Section> const& sections, std::map<std::string, std::vector<LineEntry>>& lines)
{
    std::string line;
    std::string file;
    while (std::getline(input, line)) {
        std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        if (line.back() == ':' && (words[0] == "CU:" || words.size() == 1)) {
            file = words.back().substr(0, words.back().size() - 1);
            // Relative to the build folder; the names read better from the source tree.
            while (file.compare(0, 2, "./") == 0 || file.compare(0, 3, "../") == 0)
                file.erase(0, file[1] == '/' ? 2 : 3);
            continue;
        }
        uint64_t address = 0;
        if (file.empty() || words.size() < 3 || words[2].compare(0, 2, "0x") != 0
            || !ParseHex(words[2].substr(2), address))
            continue;
        char* end = nullptr;
        long number = std::strtol(words[1].c_str(), &end, 10);
        if (*end != 0)
            continue;
        for (Section const& section : sections)
            if (section.m_Address != 0 && address >= section.m_Address
                && address - section.m_Address < section.m_Size) {
                lines[Source(file, words[0])].push_back(
                    LineEntry{ static_cast<int32_t>(number), section.m_Index, address - section.m_Address });
                break;
            }
    }
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkmap <program> <map>\n");
        return 2;
    }
    std::string program = Quoted(argv[1]);
    std::istringstream elf(Output("readelf -SW -sW " + program));
    std::istringstream decoded(Output("objdump --dwarf=decodedline " + program));
    if (elf.str().empty()) {
        std::fprintf(stderr, "mkmap: readelf cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Section> sections;
    std::map<std::pair<uint32_t, uint64_t>, std::string> symbols;
    ReadElfListing(elf, sections, symbols);
    std::map<std::string, std::vector<LineEntry>> lines;
    ReadLineListing(decoded, sections, lines);

    std::ofstream map(argv[2]);
    map << " Address         Publics by Value              Rva+Base               Lib:Object\n\n";
    char entry[64];
    for (auto const& symbol : symbols) {
        std::snprintf(entry, sizeof(entry), " %04X:%08llX       ", symbol.first.first,
            static_cast<unsigned long long>(symbol.first.second));
        map << entry << symbol.second << " f\n";
    }
    for (auto const& file : lines) {
        map << "\nLine numbers for " << file.first << "(" << file.first << ") segment .text\n\n";
        std::vector<LineEntry> const& entries = file.second;
        // Only whole lines of four entries are read: the last line repeats its
        // last entry, which changes nothing.
        for (size_t i = 0; i < entries.size(); i += 4) {
            for (size_t k = 0; k < 4; ++k) {
                LineEntry const& line = entries[i + k < entries.size() ? i + k : entries.size() - 1];
                std::snprintf(entry, sizeof(entry), "%6d %04X:%08llX", line.m_Line, line.m_Section,
                    static_cast<unsigned long long>(line.m_Offset));
                map << entry;
            }
            map << "\n";
        }
    }
    return map ? 0 : 1;
}
