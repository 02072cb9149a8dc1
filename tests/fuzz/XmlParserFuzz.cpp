// Reads arbitrary bytes as an XML file, as a damaged manifest or branch file
// would be read: every element until the end or the first error.
#include "engine/resources/XMLParser.h"
#include "tests/fuzz/ImageFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Engine::XMLParser parser;
    if (!parser.OpenFile(WriteImageFuzzInput(data, size, ".xml")))
        return 0;
    Engine::XMLElement element;
    while (parser.NextElement(&element)) { }
    return 0;
}
