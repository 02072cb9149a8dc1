// Feeds arbitrary bytes to ImageLib::ReadTGAImage.
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/fuzz/ImageFuzzInput.h"

// Any input passes as long as the reader returns, whatever it made of the bytes.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ImageLib::ReadTGAImage(WriteImageFuzzInput(data, size, ".tga"));
    return 0;
}
