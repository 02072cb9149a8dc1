#pragma once

namespace Engine {

// A printf-style line for the developer's console (the debugger output).
void DebugPrint(char const* format, ...) __attribute__((format(printf, 1, 2)));

}
