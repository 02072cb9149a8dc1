#pragma once

#include <cstddef>

namespace kelvo {

// Hides the values of scrambled data tables and the whole text of the saves. Each
// byte is changed on its own: two bit positions are exchanged and two others are
// inverted, so applying the function twice restores every byte. Only the byte 3,
// which never occurs in written text, becomes 0. False (and nothing changed) for
// a null buffer or a length of 0.
bool ScrambleText(char* buffer, size_t length);

}
