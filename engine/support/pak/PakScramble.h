#pragma once

#include <cstddef>
#include <cstdint>

// Unscrambles bytes of a pak archive: target[i] = source[i] ^ the archive's
// scramble byte, for length bytes, 32 or 16 bytes at a time where the
// processor can. The two ranges may be the same but must not otherwise overlap.
void PakDescramble(uint8_t* target, uint8_t const* source, size_t length);

// The same, one byte at a time: the reference of PakDescramble.
void PakDescramblePlain(uint8_t* target, uint8_t const* source, size_t length);
