// Reads arbitrary bytes as a format text of the string table, as the map's
// level title and the info panel's counters take theirs: a text is formatted
// only with the arguments its conversions name, so no accepted text may read
// past them, write through them or take a pointer from them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/core/text/TextUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const format(reinterpret_cast<char const*>(data), size);
    char text[1024];
    if (kelvo::FormatConversionsAre(format, "iis"))
        std::snprintf(text, sizeof(text), format.c_str(), 12, -3, "name");
    if (kelvo::FormatConversionsAre(format, "ii"))
        std::snprintf(text, sizeof(text), format.c_str(), 7, 2147483647);
    return 0;
}
