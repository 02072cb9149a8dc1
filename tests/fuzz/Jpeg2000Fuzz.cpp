// Feeds arbitrary bytes to ImageLib::ReadJPEG2000Image.
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/fuzz/ImageFuzzInput.h"

// Each run calls for the codec first, then has the bytes decoded from a .j2k scratch file.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    ImageLib::LoadJpeg2000Codec();
    ImageLib::ReadJPEG2000Image(WriteImageFuzzInput(data, size, ".j2k"));
    return 0;
}
