// drawsamples <folder>: draws the sample pictures of data/images (a logo
// gradient PNG, a JPEG scene, a transparent GIF, a TGA and a JPEG with its alpha
// companion JPEG) into the folder, so the sample program has our own pictures to show.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/engine/graphics/GifEncoder.h"
#include "tests/engine/graphics/ImageTestFiles.h"

namespace {

uint32_t Rgb(double red, double green, double blue, double alpha = 1)
{
    auto byte
        = [](double value) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(value, 0), 1) * 255)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// A horizontal ice-blue to sea-green gradient in a rounded band whose edges fade out.
uint32_t Logo(int x, int y)
{
    double u = x / 255.0, v = y / 127.0;
    double edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v)) * 8;
    double wave = 0.5 + 0.5 * std::sin(u * 12 + v * 3);
    return Rgb(0.2 + 0.3 * wave, 0.6 + 0.3 * u, 0.9 - 0.4 * u, std::fmin(edge, 1));
}

// Sky, a low sun and a darker sea.
uint32_t Scene(int x, int y)
{
    double u = x / 319.0, v = y / 199.0;
    double sun = std::exp(-(std::pow(u - 0.7, 2) + std::pow(v - 0.45, 2)) * 60);
    if (v < 0.55)
        return Rgb(0.4 + 0.5 * sun + 0.3 * v, 0.6 + 0.4 * sun, 0.95 - 0.3 * v);
    double ripple = 0.05 * std::sin(x * 0.3 + y * 0.8);
    return Rgb(0.05 + 0.3 * sun + ripple, 0.3 + 0.2 * sun, 0.5 + ripple);
}

// A six-armed flake of three colours on a transparent background.
uint8_t Flake(int x, int y)
{
    double dx = x - 31.5, dy = y - 31.5;
    double radius = std::sqrt(dx * dx + dy * dy);
    double angle = std::atan2(dy, dx);
    double arm = std::fabs(std::sin(angle * 3));
    if (radius > 30)
        return 0;
    if (arm < 0.12 + 2 / (radius + 1))
        return radius < 12 ? 3 : 2;
    return radius < 6 ? 1 : 0;
}

uint32_t Tiles(int x, int y)
{
    bool dark = (x / 16 + y / 16) % 2 != 0;
    return dark ? 0xFF2A4D69u : 0xFFB8D8E8u;
}

uint32_t BadgeColour(int x, int y)
{
    return Rgb(0.9, 0.5 + 0.4 * y / 95.0, 0.2 + 0.6 * x / 95.0);
}

// The badge's companion: a soft-edged disc (grey levels are the alpha).
uint32_t BadgeMask(int x, int y)
{
    double radius = std::sqrt(std::pow(x - 47.5, 2) + std::pow(y - 47.5, 2));
    double level = std::fmin(std::fmax((46 - radius) / 3, 0), 1);
    return Rgb(level, level, level);
}

bool Report(std::string const& path, bool written)
{
    std::printf("%s %s\n", written ? "wrote" : "cannot write", path.c_str());
    return written;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawsamples <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = Report(folder + "/logo.png",
        ImageLib::WritePNG((folder + "/logo.png").c_str(), ImageTest::MakeImage(256, 128, Logo).get()));
    ok &= Report(folder + "/scene.jpg",
        ImageLib::WriteJPEG((folder + "/scene.jpg").c_str(), ImageTest::MakeImage(320, 200, Scene).get()));
    ok &= Report(folder + "/badge.jpg",
        ImageLib::WriteJPEG((folder + "/badge.jpg").c_str(), ImageTest::MakeImage(96, 96, BadgeColour).get()));
    ok &= Report(folder + "/_badge.jpg",
        ImageLib::WriteJPEG((folder + "/_badge.jpg").c_str(), ImageTest::MakeImage(96, 96, BadgeMask).get()));

    auto tiles = ImageTest::MakeImage(64, 64, Tiles);
    ImageTest::WriteBytes(folder + "/tiles.tga", ImageTest::EncodeTga(64, 64, 32, 0x28, ImageTest::Pixels(*tiles)));
    ok &= Report(folder + "/tiles.tga", ImageLib::ReadTGAImage((folder + "/tiles.tga").c_str()) != nullptr);

    ImageTest::GifFile gif;
    gif.m_GlobalTable = { 0x000000, 0x1060A0, 0x80C8F0, 0xFFFFFF };
    ImageTest::GifFrame frame;
    frame.m_Width = 64;
    frame.m_Height = 64;
    frame.m_MinimumCodeSize = 2;
    frame.m_TransparentIndex = 0;
    frame.m_Interlaced = true;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            frame.m_Indices.push_back(Flake(x, y));
    }
    gif.m_Frames = { frame };
    ImageTest::WriteBytes(folder + "/flake.gif", ImageTest::EncodeGif(gif));
    ok &= Report(folder + "/flake.gif", ImageLib::ReadGIFImage((folder + "/flake.gif").c_str()) != nullptr);
    return ok ? 0 : 1;
}
