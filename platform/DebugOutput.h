#pragma once

namespace plat {

// Sends a diagnostic text to the developer's console (standard error), as it is.
void OutputDebugString(char const* text);

}
