/*
 * Lists the writable memory of the loaded ELF images and scans such a range byte by byte for a
 * marker, returning each hit's address with a copy of the text behind it.
 */
#include "platform/LoadedImages.h"

#include <link.h>

namespace plat {

std::vector<MemoryRange> GetWritableImageSegments()
{
    std::vector<MemoryRange> ranges;
    // dl_iterate_phdr reports the program first, then the libraries.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* found = static_cast<std::vector<MemoryRange>*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                ElfW(Phdr) const& segment = info->dlpi_phdr[i];
                // The size in memory is used rather than the size in the file, so zero-initialized
                // data is included.
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) && segment.p_memsz > 0)
                    found->push_back(MemoryRange{ reinterpret_cast<uint8_t*>(info->dlpi_addr + segment.p_vaddr),
                        static_cast<size_t>(segment.p_memsz) });
            }
            // Any other value would stop the walk at this image.
            return 0;
        },
        &ranges);
    return ranges;
}

// The sanitizer's guard bytes between variables are part of the memory searched.
__attribute__((no_sanitize("address"))) std::vector<MarkedText> FindMarkedTexts(
    MemoryRange const& range, std::string const& marker)
{
    std::vector<MarkedText> found;
    if (marker.empty() || range.m_Size < marker.size())
        return found;
    uint8_t const* end = range.m_Start + range.m_Size;
    // Moving on by one byte finds overlapping hits too: marker "aa" in "aaa" is found at 0 and 1.
    for (uint8_t* at = range.m_Start; at + marker.size() <= end; ++at) {
        size_t i = 0;
        while (i < marker.size() && at[i] == static_cast<uint8_t>(marker[i]))
            ++i;
        if (i < marker.size())
            continue;
        MarkedText hit;
        hit.m_Marker = at;
        for (uint8_t const* c = at + marker.size(); c < end && *c; ++c)
            hit.m_Text += static_cast<char>(*c);
        found.push_back(hit);
    }
    return found;
}

}
