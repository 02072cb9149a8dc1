#pragma once

#include <cstddef>
#include <cstdint>

// Unscrambles bytes of a pak archive: target[i] = source[i] ^ the archive's
// scramble byte, for length bytes, 32 or 16 bytes at a time where the
// processor can. The two ranges may be the same but must not otherwise overlap.
// From PakDescrambleStreamingLength() bytes on it stores past the caches, as a
// target that large would not stay in them anyway.
void PakDescramble(uint8_t* target, uint8_t const* source, size_t length);

// The length from which PakDescramble streams its stores past the caches.
size_t PakDescrambleStreamingLength();

// The same, one byte at a time: the reference of PakDescramble.
void PakDescramblePlain(uint8_t* target, uint8_t const* source, size_t length);
