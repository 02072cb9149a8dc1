#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// A range of memory that belongs to a loaded program file.
struct MemoryRange {
    uint8_t* m_Start = nullptr;
    size_t m_Size = 0;
};

// The writable loaded segments of the program and its libraries (their data),
// the program's own first, each in the order of its program headers.
std::vector<MemoryRange> GetWritableImageSegments();

// One place of a range that starts with a marker, and the text from the end of
// the marker to the next 0 byte (or the end of the range).
struct MarkedText {
    uint8_t* m_Marker = nullptr;
    std::string m_Text;
};

// Every occurrence of the marker in the range, each search resuming one byte
// after the previous hit. The range is read as raw memory, gaps between a
// program's variables included.
std::vector<MarkedText> FindMarkedTexts(MemoryRange const& range, std::string const& marker);

}
