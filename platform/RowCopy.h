#pragma once

#include <cstddef>

namespace plat {

// Copies count bytes of a row of pixels from source to dest, rows that do not
// overlap: the row of an opaque copy or a same-size blit. It aligns its
// stores and covers the row's ends with unaligned moves, a few instructions a
// row where a sprite's or a changed rectangle's rows are a few hundred bytes;
// the library's copy loads 32 bytes at a time, and on processors where such
// a load across a cache line costs more than it gains, it takes twice as long
// at the offsets a rectangle's rows start at. Rows of 2 KiB and more take the
// processor's string move instead.
void CopyRowBytes(void* dest, void const* source, size_t count);

}
