#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <utility>

namespace Engine {

// A linker map of the program in the classic text format, read to name the
// functions behind the logical addresses (section:offset) of a crash text.
// Three kinds of line count (positions from 0):
//   a public symbol: at least 23 characters, ':' at 5, the hexadecimal section
//     in 1-4 and offset in 6-13, a blank at 20 and the name from 21 up to the
//     next blank (which must follow);
//   "Line numbers" at the start: the source file named between the first '('
//     and the last ')' is current from here on;
//   with a current source file, a line of exactly 80 characters: four entries
//     of 20 characters, each a decimal line number in 0-5, the hexadecimal
//     section in 7-10 and offset in 12-19.
// Everything else is ignored; a later entry with the same address wins.
class MapFile {
public:
    // False when the file cannot be opened.
    bool Load(std::string const& path);
    void Read(std::istream& lines);
    void ReadLine(std::string const& line);

    // Replaces each logical address SSSS:OOOOOOOO of the text with the name of
    // the function that holds it (readable, not mangled), "+0x" and the distance
    // from its start when that is not 0, and, where the map has line numbers,
    // a line "    <source> line <n> +0x<distance>" after the address's line.
    // With programModule set, only
    // the program's own addresses are annotated: those on a line that ends with
    // its name, and the "Logical Address: " line when "Module: " names it.
    void Annotate(std::string& text, std::string const& programModule) const;

    size_t GetSymbolCount() const { return m_Symbols.size(); }

private:
    using Key = std::pair<uint32_t, uint32_t>;

    bool Annotates(
        std::string const& text, size_t start, size_t end, std::string const& programModule, bool programFaulted) const;

    std::map<Key, std::string> m_Symbols;
    std::map<Key, std::pair<int32_t, std::string>> m_Lines;
    std::string m_CurrentSource;
};

// Annotates the text from the map at mapPath; no map leaves it unchanged.
void AnnotateFromMapFile(std::string& text, std::string const& mapPath, std::string const& programModule);

}
