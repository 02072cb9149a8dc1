// imgcmp [--tolerance N] <a> <b>: compares two images pixel by pixel. Exit 0 when
// they are equal (every channel within N when a tolerance is given), 1 when they
// differ (naming the first differing pixel and the count), 2 when one does not
// load or the arguments are wrong.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/ImageLib.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: imgcmp [--tolerance N] <a> <b>   (N: 0..255 per channel)\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    int tolerance = 0;
    int first = 1;
    if (argc == 5 && std::strcmp(argv[1], "--tolerance") == 0) {
        char* end = nullptr;
        long value = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || value < 0 || value > 255)
            return Usage();
        tolerance = static_cast<int>(value);
        first = 3;
    } else if (argc != 3) {
        return Usage();
    }

    ImageLib::LoadJpeg2000Codec();
    std::unique_ptr<ImageLib::Image> images[2];
    for (int i = 0; i < 2; ++i) {
        images[i] = ImageLib::LoadImageFile(argv[first + i], false);
        if (!images[i]) {
            std::fprintf(stderr, "imgcmp: cannot load %s\n", argv[first + i]);
            return 2;
        }
    }
    ImageLib::ImageDifference difference = ImageLib::CompareImages(*images[0], *images[1], tolerance);
    if (difference.AreEqual())
        return 0;
    if (!difference.m_SameSize) {
        std::printf("sizes differ: %d x %d vs %d x %d\n", images[0]->GetWidth(), images[0]->GetHeight(),
            images[1]->GetWidth(), images[1]->GetHeight());
    } else {
        std::printf("first difference at (%d, %d): 0x%08X vs 0x%08X; %lld pixels differ\n", difference.m_FirstX,
            difference.m_FirstY, difference.m_FirstA, difference.m_FirstB,
            static_cast<long long>(difference.m_DifferingPixels));
    }
    return 1;
}
