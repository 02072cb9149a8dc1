// Feeds an HTTP answer from arbitrary bytes, split into pieces at places the
// first byte chooses, and checks that the split does not change the outcome and
// that the body never exceeds its bound.
#include "engine/support/HTTPAnswerParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t pieceSize = data[0] % 17 + 1;
    char const* bytes = reinterpret_cast<char const*>(data + 1);
    size_t count = size - 1;

    Engine::HTTPAnswerParser whole;
    whole.Feed(bytes, count);
    Engine::HTTPAnswerParser pieces;
    for (size_t start = 0; start < count; start += pieceSize)
        pieces.Feed(bytes + start, count - start < pieceSize ? count - start : pieceSize);

    if (whole.GetState() != pieces.GetState() || whole.GetFailureCode() != pieces.GetFailureCode()
        || whole.GetContent() != pieces.GetContent())
        std::abort();
    if (whole.GetContent().size() > Engine::HTTPAnswerParser::MaxBodyBytes)
        std::abort();
    return 0;
}
