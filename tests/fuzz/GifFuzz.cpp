// Feeds arbitrary bytes to ImageLib::ReadGIFImage.
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/fuzz/ImageFuzzInput.h"

// Each input reaches the decoder through a .gif scratch file, because the reader takes a name.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ImageLib::ReadGIFImage(WriteImageFuzzInput(data, size, ".gif"));
    return 0;
}
