// Reads a crash record from arbitrary bytes, as a record cut short by a crash or
// damaged on disk would be read, and makes its memory map and crash text.
#include "engine/support/CrashRecord.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Engine::CrashRecord record;
    if (Engine::ParseCrashRecord(std::string(reinterpret_cast<char const*>(data), size), record))
        Engine::ParseMemoryMaps(record.m_Maps);
    return 0;
}
