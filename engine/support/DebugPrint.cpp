/*
 * Formats a printf-style message completely into a string, then hands it to one of two platform
 * outputs, so the two functions differ only in where the finished text goes.
 */
#include "engine/support/DebugPrint.h"

#include "engine/support/StringHelpers.h"
#include "platform/DebugOutput.h"

#include <cstdarg>

namespace Engine {

void DebugPrint(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string const text = VFormatString(format, arguments);
    va_end(arguments);
    plat::OutputDebugString(text.c_str());
}

void LogPrint(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string const text = VFormatString(format, arguments);
    va_end(arguments);
    plat::OutputLogString(text.c_str());
}

}
