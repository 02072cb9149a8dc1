// Feeds arbitrary bytes to ImageLib::ReadJPEGImage.
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/fuzz/ImageFuzzInput.h"

// The bytes are written to a .jpg scratch file, whose name is what the reader gets.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ImageLib::ReadJPEGImage(WriteImageFuzzInput(data, size, ".jpg"));
    return 0;
}
