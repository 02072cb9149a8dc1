#pragma once

#include <cstdint>
#include <vector>

// The rows the presenter converts a 16-bit screen with on its way into the
// window, whose pixels are 32-bit: each 5- or 6-bit channel widened to 8 bits
// by repeating its top bits (so black stays 0 and full stays 255), the top
// byte set. A plain form is the reference; the vector forms give its pixels
// faster, and the presenter uses the widest the processor runs.
namespace plat::PresenterRows {

using ConvertRow = void (*)(uint32_t* dest, uint16_t const* src, int count);

struct Converters {
    ConvertRow m_From565;
    ConvertRow m_From555;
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
