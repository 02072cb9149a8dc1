// imgconv <in> <out.png>: converts any image the engine reads (TGA, JPEG, PNG,
// GIF, JPEG 2000) to a PNG. Exit 0 when written, 1 when the input does not load or
// the output cannot be written, 2 on wrong arguments.
#include <cstdio>

#include "engine/graphics/imagefile/ImageLib.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: imgconv <in> <out.png>\n");
        return 2;
    }
    ImageLib::LoadJpeg2000Codec();
    std::unique_ptr<ImageLib::Image> image = ImageLib::LoadImageFile(argv[1], false);
    if (!image) {
        std::fprintf(stderr, "imgconv: cannot load %s\n", argv[1]);
        return 1;
    }
    if (!ImageLib::WritePNG(argv[2], image.get())) {
        std::fprintf(stderr, "imgconv: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d x %d -> %s\n", argv[1], image->GetWidth(), image->GetHeight(), argv[2]);
    return 0;
}
