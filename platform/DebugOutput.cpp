/*
 * Writes texts to the standard streams, flushing the log before the console copy.
 */
#include "platform/DebugOutput.h"

#include <cstdio>

namespace plat {

void OutputDebugString(char const* text)
{
    std::fputs(text, stderr);
}

void OutputLogString(char const* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
    std::fputs(text, stderr);
}

}
