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
// the pictures and the screen that the next frame draws from.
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

}
