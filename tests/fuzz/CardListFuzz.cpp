// The 3D test's card lists ("vhwb.dat", "vhw.dat"): any bytes as a list,
// matched against a fixed description.
#include "engine/graphics/d3d/D3DTester.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::istringstream list(std::string(reinterpret_cast<char const*>(data), size));
    Engine::D3DTester::IsCardInList(list, "Mesa/X.org llvmpipe (LLVM 15.0.6, 256 bits)");
    return 0;
}
