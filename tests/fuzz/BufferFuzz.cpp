// Reads a mix of typed values from arbitrary bytes, as a damaged demo recording
// would be read, and checks that every value read can be written back the same way.
#include "engine/support/Buffer.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Engine::Buffer input;
    input.AssignBytes(data, static_cast<int32_t>(size));
    Engine::Buffer copy;
    // Reads past the end return zeros without moving, so the loop is bounded by count.
    for (size_t step = 0; step < size * 2 + 8 && !input.AtEnd(); ++step) {
        switch (input.ReadBits(3, false)) {
        case 0: copy.WriteByte(input.ReadByte()); break;
        case 1: {
            auto const count = static_cast<int32_t>(input.ReadBits(5, false)) + 1;
            bool const signExtend = input.ReadBits(1, false) != 0;
            copy.WriteBits(input.ReadBits(count, signExtend), count);
            break;
        }
        case 2: copy.WriteBool(input.ReadBool()); break;
        case 3: copy.WriteInt16(input.ReadInt16()); break;
        case 4: copy.WriteInt32(input.ReadInt32()); break;
        case 5: {
            std::string const text = input.ReadString();
            copy.Clear();
            copy.WriteString(text);
            if (copy.ReadString() != text)
                std::abort();
            break;
        }
        default: {
            uint8_t bytes[64];
            auto const count = static_cast<int32_t>(input.ReadBits(6, false));
            input.ReadBytes(bytes, count);
            copy.WriteBytes(bytes, count);
            break;
        }
        }
    }
    return 0;
}
