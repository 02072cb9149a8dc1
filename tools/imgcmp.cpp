// imgcmp [--tolerance N] [--allow P] <a> <b>: compares two images pixel by pixel.
// Exit 0 when they are equal (every channel within N when a tolerance is given;
// with --allow, up to P of the pixels, a share such as 2% or 0.02, may lie past
// it), 1 when they differ (naming the first differing pixel, the count, the share
// and the largest channel difference), 2 when one does not load or the
// arguments are wrong.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/ImageLib.h"

namespace {

int Usage()
{
    std::fprintf(
        stderr, "usage: imgcmp [--tolerance N] [--allow P] <a> <b>   (N: 0..255 per channel; P: 2%% or 0.02)\n");
    return 2;
}

// A share of pixels as "2%" or "0.02"; false when it is no share from 0 to 1.
bool ParseShare(char const* text, double& share)
{
    char* end = nullptr;
    share = std::strtod(text, &end);
    if (end == text)
        return false;
    if (*end == '%') {
        share /= 100.0;
        ++end;
    }
    return *end == '\0' && share >= 0.0 && share <= 1.0;
}

}

int main(int argc, char** argv)
{
    int tolerance = 0;
    double allowed = 0.0;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "--tolerance") == 0) {
            char* end = nullptr;
            long value = std::strtol(argv[first + 1], &end, 10);
            if (*argv[first + 1] == '\0' || *end != '\0' || value < 0 || value > 255)
                return Usage();
            tolerance = static_cast<int>(value);
        } else if (std::strcmp(argv[first], "--allow") == 0) {
            if (!ParseShare(argv[first + 1], allowed))
                return Usage();
        } else {
            return Usage();
        }
        first += 2;
    }
    if (argc - first != 2)
        return Usage();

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
    if (difference.m_SameSize) {
        std::printf("%.3f%% of the pixels differ past %d; largest difference %d\n", difference.DifferingShare() * 100.0,
            tolerance, difference.m_LargestDifference);
        if (difference.WithinAllowance(allowed))
            return 0;
    }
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
