#include "platform/DebugOutput.h"

#include <cstdio>

namespace plat {

void OutputDebugString(char const* text)
{
    std::fputs(text, stderr);
}

}
