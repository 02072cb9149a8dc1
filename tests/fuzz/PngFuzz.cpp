// Feeds arbitrary bytes to ImageLib::ReadPNGImage.
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/fuzz/ImageFuzzInput.h"

// The input passes through a .png scratch file that keeps its name from run to run.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ImageLib::ReadPNGImage(WriteImageFuzzInput(data, size, ".png"));
    return 0;
}
