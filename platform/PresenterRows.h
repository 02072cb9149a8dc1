#pragma once

#include <cstdint>
#include <vector>

// The rows the presenter writes the screen into the window with, whose pixels
// are 32-bit: a 32-bit screen copied, a 16-bit one converted, each 5- or 6-bit
// channel widened to 8 bits by repeating its top bits (so black stays 0 and
// full stays 255), the top byte set. A plain form is the reference; the vector
// forms give its pixels faster, and the presenter uses the widest the
// processor runs. The vector forms write the window's pixels past the caches:
// the window system reads them, never we, and a frame's worth would push out
// the pictures and the screen that the next frame draws from. What they
// write is visible to other threads and processes only after FinishRows.
namespace plat::PresenterRows {

using ConvertRow = void (*)(uint32_t* dest, uint16_t const* src, int count);
using CopyRow = void (*)(uint32_t* dest, uint32_t const* src, int count);

struct Converters {
    ConvertRow m_From565;
    ConvertRow m_From555;
    CopyRow m_Copy;
};

struct NamedConverters {
    char const* m_Name;
    Converters const* m_Converters;
};

Converters const& Plain();
// The vector forms this processor can run, narrowest first.
std::vector<NamedConverters> const& VectorForms();
// The widest vector form this processor can run.
Converters const& Fast();
// Makes what the rows wrote past the caches visible to others. Called once
// after the last row of a rectangle, not after each row: it waits until every
// line streamed so far has left, and a present of small changes writes
// thousands of short rows.
void FinishRows();

}
