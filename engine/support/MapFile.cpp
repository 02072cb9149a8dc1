/*
 * Replaces section:offset addresses in a crash text with symbol names and source lines from a
 * linker map file. Reading fills two ordered tables keyed by section and offset, one of symbols
 * and one of line numbers. Annotating scans the text for address patterns, picks those that count
 * as the program's own and looks up the nearest entry at or below each. The map has to be read
 * first, since an empty symbol table leaves the text unchanged.
 */
#include "engine/support/MapFile.h"

#include "engine/support/StringHelpers.h"
#include "platform/ElfFile.h"

#include <cstdlib>
#include <fstream>

namespace Engine {

namespace {

    constexpr size_t MaxLineLength = 4095;
    constexpr size_t AddressLength = 13;

    // Finds the last entry at or before the key in the same section, or end(). upper_bound gives
    // the first entry beyond the key; its predecessor may belong to an earlier section, as pairs
    // sort by section first. With entries at offsets 1000 and 2000, a key at 1010 finds 1000.
    template <typename Value>
    typename std::map<std::pair<uint32_t, uint32_t>, Value>::const_iterator Below(
        std::map<std::pair<uint32_t, uint32_t>, Value> const& map, std::pair<uint32_t, uint32_t> key)
    {
        auto found = map.upper_bound(key);
        if (found == map.begin())
            return map.end();
        --found;
        return found->first.first == key.first ? found : map.end();
    }

}

bool MapFile::Load(std::string const& path)
{
    std::ifstream file(path);
    if (!file)
        return false;
    Read(file);
    return true;
}

void MapFile::Read(std::istream& lines)
{
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() > MaxLineLength)
            line.resize(MaxLineLength);
        ReadLine(line);
    }
}

void MapFile::ReadLine(std::string const& line)
{
    uint32_t section = 0;
    uint32_t offset = 0;
    // A symbol line, counted from 0, has its section in columns 1 to 4, the offset in 6 to 13 and
    // the name from 21 up to the next space.
    if (line.size() >= 23 && line[5] == ':') {
        if (line[20] != ' ' || !HexStringToUInt(line.substr(1, 4), section)
            || !HexStringToUInt(line.substr(6, 8), offset))
            return;
        size_t end = line.find(' ', 21);
        if (end == std::string::npos || end == 21)
            return;
        m_Symbols[{ section, offset }] = line.substr(21, end - 21);
    } else if (line.compare(0, 12, "Line numbers") == 0) {
        // The first opening and the last closing bracket enclose the source name, which may hold
        // brackets itself.
        size_t open = line.find('(');
        size_t close = line.rfind(')');
        if (open == std::string::npos)
            return;
        m_CurrentSource
            = line.substr(open + 1, close == std::string::npos || close < open ? std::string::npos : close - open - 1);
    } else if (line.size() == 80 && !m_CurrentSource.empty()) {
        // Four entries of 20 characters each: the line number in 0 to 5, the section in 7 to 10
        // and the offset in 12 to 19.
        for (size_t entry = 0; entry < 80; entry += 20) {
            if (!HexStringToUInt(line.substr(entry + 7, 4), section)
                || !HexStringToUInt(line.substr(entry + 12, 8), offset))
                continue;
            int32_t number = std::atoi(line.substr(entry, 6).c_str());
            m_Lines[{ section, offset }] = { number, m_CurrentSource };
        }
    }
}

bool MapFile::Annotates(
    std::string const& text, size_t start, size_t end, std::string const& programModule, bool programFaulted) const
{
    // Without a module name each address counts as the program's.
    if (programModule.empty())
        return true;
    size_t lineStart = text.rfind('\n', start);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    // The module is not looked for on this line; the answer comes from the text's Module line,
    // which Annotate searches once before it changes anything.
    if (text.compare(lineStart, 17, "Logical Address: ") == 0)
        return programFaulted;
    size_t lineEnd = text.find_first_of("\r\n", end);
    std::string rest = text.substr(end, lineEnd == std::string::npos ? std::string::npos : lineEnd - end);
    return rest == " " + programModule;
}

void MapFile::Annotate(std::string& text, std::string const& programModule) const
{
    bool programFaulted = text.find("Module: " + programModule + "\r\n") != std::string::npos;
    for (size_t p = 4; p + 1 < text.size(); ++p) {
        if (text[p] != ':')
            continue;
        uint32_t section = 0;
        uint32_t offset = 0;
        std::string offsetText = text.substr(p + 1, 8);
        if (!HexStringToUInt(text.substr(p - 4, 4), section) || !HexStringToUInt(offsetText, offset))
            continue;
        size_t start = p - 4;
        size_t end = std::min(text.size(), start + AddressLength);
        if (!Annotates(text, start, end, programModule, programFaulted))
            continue;
        auto symbol = Below(m_Symbols, { section, offset });
        if (symbol == m_Symbols.end())
            continue;

        std::string replacement = plat::DemangleSymbol(symbol->second);
        // Offset 0x1010 in a symbol that starts at 0x1000 gives the name and "+0x10"; an address
        // right at the start gets the bare name.
        if (offset != symbol->first.second)
            replacement += FormatString("+0x%X", offset - symbol->first.second);
        text.replace(start, end - start, replacement);
        // The scan goes on behind the replacement: a name may hold colons of its own.
        p = start + replacement.size() - 1;
        // The source line goes on a line of its own after the rest of this one
        // (the module's name), so the stack keeps one frame per line pair.
        auto line = Below(m_Lines, { section, offset });
        if (line != m_Lines.end()) {
            size_t lineEnd = text.find_first_of("\r\n", p + 1);
            if (lineEnd == std::string::npos)
                lineEnd = text.size();
            std::string source = FormatString("\r\n    %s line %d +0x%X", line->second.second.c_str(),
                line->second.first, offset - line->first.second);
            text.insert(lineEnd, source);
            // The scan goes on behind the inserted source, whose path may hold a colon.
            p = lineEnd + source.size() - 1;
        }
    }
}

// Leaves the text as it is when the map file cannot be opened.
void AnnotateFromMapFile(std::string& text, std::string const& mapPath, std::string const& programModule)
{
    MapFile map;
    if (map.Load(mapPath))
        map.Annotate(text, programModule);
}

}
