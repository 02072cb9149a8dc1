// The software drawing on display surfaces, onto 16-bit 5-6-5 and 32-bit
// screens, beside pixman (onto r5g6b5 and a8r8g8b8 images) and SDL2's
// SDL_BlitSurface / SDL_BlitScaled (onto RGB565 and RGB888 surfaces) doing the
// same job on the same pixels: a 256 x 256 sprite copied (opaque: a 565 source
// for the 565 screen, x8r8g8b8 for the 32-bit one), blended, added, tinted
// (pixman: the source multiplied by the premultiplied tint as a per-channel
// mask, then OVER, since our tint weighs the destination by one alpha),
// rotated about its centre, enlarged by nearest pixel, and an alpha fill of
// the screen. Each pairing is checked on the whole screen first, then timed
// in interleaved pairs (bench/RatioReporter.h).
#include "bench/PixmanPeer.h"
#include "bench/RatioReporter.h"

#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kSprite = 256;
constexpr int kAt = 100;
constexpr int kStretched = kSprite * 3 / 2;
constexpr double kAngle = 0.3;
Color const kTint(255, 160, 80, 200);
Color const kFill(0, 0, 0, 128);
Color const kBackdrop(40, 60, 80);

enum Operation { OPAQUE_COPY, ALPHA_BLEND, ADDITIVE, TINTED, ROTATED, STRETCHED, ALPHA_FILL };

// The screen pixels the turned sprite covers, as our rotated blit walks them:
// from the whole pixel at the top left of the turned corners' bounding box,
// as many rows as the box is high (rounded up) and the columns up to its
// width less one (rounded down). pixman composites this box too.
SDL_Rect RotatedBox()
{
    double c = std::cos(kAngle), s = std::sin(kAngle);
    double half = kSprite / 2.0;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (double qx : { -half, half }) {
        for (double qy : { -half, half }) {
            double px = kAt + half + qx * c + qy * s, py = kAt + half + qy * c - qx * s;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    }
    return SDL_Rect{ static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX - minX - 1.0) + 1,
        static_cast<int>(std::ceil(maxY - minY)) };
}

struct Named {
    char const* m_Name;
    Operation m_Operation;
    bool m_HasSDL;
};

Named const kOperations[] = {
    { "opaque_copy", OPAQUE_COPY, true },
    { "alpha_blend", ALPHA_BLEND, true },
    { "additive", ADDITIVE, true },
    { "tinted", TINTED, true },
    { "rotated", ROTATED, false },
    { "stretched", STRETCHED, true },
    { "alpha_fill", ALPHA_FILL, false },
};

// A soft-edged sprite: opaque core, a gradient rim, empty corners; or all opaque.
std::vector<uint32_t> SpritePixels(bool opaque)
{
    std::vector<uint32_t> pixels(kSprite * kSprite);
    uint32_t seed = 777;
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            seed = seed * 1664525 + 1013904223;
            double distance = std::hypot(x - kSprite / 2.0, y - kSprite / 2.0) / (kSprite / 2.0);
            uint32_t alpha = opaque ? 255 : static_cast<uint32_t>(std::clamp((1.0 - distance) * 600.0, 0.0, 255.0));
            pixels[y * kSprite + x] = alpha << 24 | (seed >> 8 & 0xFFFFFF);
        }
    }
    return pixels;
}

uint16_t To565(uint32_t p)
{
    return static_cast<uint16_t>((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
}

// A screen's pixels, row after row without padding.
struct Screen {
    bool m_Sixteen = false;
    std::vector<uint8_t> m_Bytes;

    int BytesPerPixel() const { return m_Sixteen ? 2 : 4; }
    int Pitch() const { return kScreenWidth * BytesPerPixel(); }
    void Fill(uint32_t raw)
    {
        m_Bytes.resize(static_cast<size_t>(Pitch()) * kScreenHeight);
        for (size_t i = 0; i < m_Bytes.size(); i += BytesPerPixel())
            std::memcpy(&m_Bytes[i], &raw, BytesPerPixel());
    }
};

Screen ReadSurface(plat::Surface& surface)
{
    Screen screen;
    plat::LockedSurface locked;
    surface.Lock(locked);
    screen.m_Sixteen = locked.m_Format.m_BitsPerPixel == 16;
    screen.m_Bytes.resize(static_cast<size_t>(screen.Pitch()) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        std::memcpy(&screen.m_Bytes[static_cast<size_t>(y) * screen.Pitch()],
            static_cast<uint8_t const*>(locked.m_Pixels) + static_cast<size_t>(y) * locked.m_Pitch, screen.Pitch());
    surface.Unlock();
    return screen;
}

Bench::Difference CompareScreens(Screen const& ours, Screen const& theirs)
{
    size_t count = static_cast<size_t>(kScreenWidth) * kScreenHeight;
    if (ours.m_Sixteen)
        return Bench::Compare16(reinterpret_cast<uint16_t const*>(ours.m_Bytes.data()),
            reinterpret_cast<uint16_t const*>(theirs.m_Bytes.data()), count, true);
    return Bench::Compare32(reinterpret_cast<uint32_t const*>(ours.m_Bytes.data()),
        reinterpret_cast<uint32_t const*>(theirs.m_Bytes.data()), count, 0xFFFFFF);
}

class Ours {
public:
    // The sprite's pixels are the operation's, or those given.
    Ours(Operation operation, TestMode mode, std::vector<uint32_t> const* given = nullptr)
        : m_Operation(operation)
        , m_Test(kScreenWidth, kScreenHeight, mode)
    {
        std::vector<uint32_t> pixels = given ? *given : SpritePixels(operation == OPAQUE_COPY);
        m_Sprite = m_Test.MakeImage(kSprite, kSprite, pixels.data());
        Graphics graphics(&m_Test.Screen());
        graphics.SetColor(kBackdrop);
        graphics.FillRect(0, 0, kScreenWidth, kScreenHeight);
    }

    uint32_t Backdrop() { return SurfacePixel(*m_Test.Display().m_DrawSurface, 0, 0); }
    Screen Read() { return ReadSurface(*m_Test.Display().m_DrawSurface); }

    void Draw()
    {
        Graphics graphics(&m_Test.Screen());
        switch (m_Operation) {
        case OPAQUE_COPY:
        case ALPHA_BLEND: graphics.DrawImage(m_Sprite.get(), kAt, kAt); break;
        case ADDITIVE:
            graphics.SetDrawMode(DRAWMODE_ADDITIVE);
            graphics.DrawImage(m_Sprite.get(), kAt, kAt);
            break;
        case TINTED:
            graphics.SetTintImages(true);
            graphics.SetColor(kTint);
            graphics.DrawImage(m_Sprite.get(), kAt, kAt);
            break;
        case ROTATED:
            graphics.DrawImageRotatedF(m_Sprite.get(), kAt, kAt, kAngle, kSprite / 2.0f, kSprite / 2.0f);
            break;
        case STRETCHED:
            graphics.SetFastStretch(true);
            graphics.DrawImageStretched(m_Sprite.get(), kAt, kAt, kStretched, kStretched);
            break;
        case ALPHA_FILL:
            graphics.SetColor(kFill);
            graphics.FillRect(0, 0, kScreenWidth, kScreenHeight);
            break;
        }
    }

private:
    Operation m_Operation;
    TestDisplay m_Test;
    std::unique_ptr<DDImage> m_Sprite;
};

class Pixman {
public:
    Pixman(Operation operation, bool sixteen, uint32_t backdrop, std::vector<uint32_t> const* given = nullptr)
        : m_Operation(operation)
    {
        m_Screen.m_Sixteen = sixteen;
        m_Screen.Fill(backdrop);
        std::vector<uint32_t> pixels = given ? *given : SpritePixels(operation == OPAQUE_COPY);
        if (operation == OPAQUE_COPY && sixteen) {
            m_Sprite565.resize(pixels.size());
            for (size_t i = 0; i < pixels.size(); ++i)
                m_Sprite565[i] = To565(pixels[i]);
            m_Source = pixman_image_create_bits(
                PIXMAN_r5g6b5, kSprite, kSprite, reinterpret_cast<uint32_t*>(m_Sprite565.data()), kSprite * 2);
        } else {
            m_Sprite = pixels;
            for (uint32_t& p : m_Sprite)
                p = Bench::Premultiply(p);
            m_Source = pixman_image_create_bits(operation == OPAQUE_COPY ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kSprite,
                kSprite, m_Sprite.data(), kSprite * 4);
        }
        m_Dest = pixman_image_create_bits(sixteen ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight,
            reinterpret_cast<uint32_t*>(m_Screen.m_Bytes.data()), m_Screen.Pitch());
        if (operation == TINTED) {
            m_Tinted.resize(m_Sprite.size());
            m_TintedImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, m_Tinted.data(), kSprite * 4);
            m_Solid = Bench::SolidImage(kTint, true);
        } else if (operation == ALPHA_FILL) {
            m_Solid = Bench::SolidImage(kFill, false);
        } else if (operation == ROTATED) {
            // Ours samples texel corners at whole coordinates, pixman texel
            // centres: the same turn about the centre moved by half a pixel.
            double c = std::cos(kAngle), s = std::sin(kAngle);
            double centre = kSprite / 2.0 + 0.5;
            pixman_transform_t rotation = { { { pixman_double_to_fixed(c), pixman_double_to_fixed(-s),
                                                  pixman_double_to_fixed(centre - c * centre + s * centre) },
                { pixman_double_to_fixed(s), pixman_double_to_fixed(c),
                    pixman_double_to_fixed(centre - s * centre - c * centre) },
                { 0, 0, pixman_fixed_1 } } };
            pixman_image_set_transform(m_Source, &rotation);
            pixman_image_set_filter(m_Source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        } else if (operation == STRETCHED) {
            // Ours takes pixel j from source position j * step; pixman samples
            // at pixel centres and rounds a point on a texel edge down, so its
            // points move to just past ours.
            double step = double(kSprite) / kStretched;
            pixman_fixed_t start = pixman_double_to_fixed(1.0 / 65536 - 0.5 * step);
            pixman_transform_t scale = { { { pixman_double_to_fixed(step), 0, start },
                { 0, pixman_double_to_fixed(step), start }, { 0, 0, pixman_fixed_1 } } };
            pixman_image_set_transform(m_Source, &scale);
            pixman_image_set_filter(m_Source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
    }
    ~Pixman()
    {
        for (pixman_image_t* image : { m_Source, m_Dest, m_TintedImage, m_Solid })
            if (image)
                pixman_image_unref(image);
    }

    Screen const& Read() const { return m_Screen; }

    void Draw()
    {
        auto composite = [&](pixman_op_t op, pixman_image_t* source, pixman_image_t* mask, int size) {
            pixman_image_composite32(op, source, mask, m_Dest, 0, 0, 0, 0, kAt, kAt, size, size);
        };
        switch (m_Operation) {
        case OPAQUE_COPY: composite(PIXMAN_OP_SRC, m_Source, nullptr, kSprite); break;
        case ALPHA_BLEND: composite(PIXMAN_OP_OVER, m_Source, nullptr, kSprite); break;
        case ADDITIVE: composite(PIXMAN_OP_ADD, m_Source, nullptr, kSprite); break;
        case TINTED:
            pixman_image_composite32(
                PIXMAN_OP_SRC, m_Source, m_Solid, m_TintedImage, 0, 0, 0, 0, 0, 0, kSprite, kSprite);
            composite(PIXMAN_OP_OVER, m_TintedImage, nullptr, kSprite);
            break;
        case ROTATED: {
            SDL_Rect box = RotatedBox();
            pixman_image_composite32(
                PIXMAN_OP_OVER, m_Source, nullptr, m_Dest, box.x - kAt, box.y - kAt, 0, 0, box.x, box.y, box.w, box.h);
            break;
        }
        case STRETCHED: composite(PIXMAN_OP_OVER, m_Source, nullptr, kStretched); break;
        case ALPHA_FILL:
            pixman_image_composite32(
                PIXMAN_OP_OVER, m_Solid, nullptr, m_Dest, 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
            break;
        }
    }

private:
    Operation m_Operation;
    Screen m_Screen;
    std::vector<uint32_t> m_Sprite;
    std::vector<uint16_t> m_Sprite565;
    std::vector<uint32_t> m_Tinted;
    pixman_image_t* m_Source = nullptr;
    pixman_image_t* m_Dest = nullptr;
    pixman_image_t* m_TintedImage = nullptr;
    pixman_image_t* m_Solid = nullptr;
};

// SDL2's software blitter: straight-alpha ARGB (a 565 sprite for the opaque
// copy onto 565) onto the screen's format.
class SDLBlit {
public:
    SDLBlit(Operation operation, bool sixteen, uint32_t backdrop, std::vector<uint32_t> const* given = nullptr)
        : m_Operation(operation)
        , m_Pixels(given ? *given : SpritePixels(operation == OPAQUE_COPY))
    {
        m_Screen.m_Sixteen = sixteen;
        m_Screen.Fill(backdrop);
        if (operation == OPAQUE_COPY && sixteen) {
            m_Pixels565.resize(m_Pixels.size());
            for (size_t i = 0; i < m_Pixels.size(); ++i)
                m_Pixels565[i] = To565(m_Pixels[i]);
            m_Source = SDL_CreateRGBSurfaceWithFormatFrom(
                m_Pixels565.data(), kSprite, kSprite, 16, kSprite * 2, SDL_PIXELFORMAT_RGB565);
        } else {
            m_Source = SDL_CreateRGBSurfaceWithFormatFrom(
                m_Pixels.data(), kSprite, kSprite, 32, kSprite * 4, SDL_PIXELFORMAT_ARGB8888);
        }
        m_Dest = SDL_CreateRGBSurfaceWithFormatFrom(m_Screen.m_Bytes.data(), kScreenWidth, kScreenHeight,
            sixteen ? 16 : 32, m_Screen.Pitch(), sixteen ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
        SDL_SetSurfaceBlendMode(m_Source,
            operation == OPAQUE_COPY    ? SDL_BLENDMODE_NONE
                : operation == ADDITIVE ? SDL_BLENDMODE_ADD
                                        : SDL_BLENDMODE_BLEND);
        if (operation == TINTED) {
            SDL_SetSurfaceColorMod(m_Source, static_cast<Uint8>(kTint.m_Red), static_cast<Uint8>(kTint.m_Green),
                static_cast<Uint8>(kTint.m_Blue));
            SDL_SetSurfaceAlphaMod(m_Source, static_cast<Uint8>(kTint.m_Alpha));
        }
    }
    ~SDLBlit()
    {
        SDL_FreeSurface(m_Dest);
        SDL_FreeSurface(m_Source);
    }

    Screen const& Read() const { return m_Screen; }

    void Draw()
    {
        int size = m_Operation == STRETCHED ? kStretched : kSprite;
        SDL_Rect at{ kAt, kAt, size, size };
        if (m_Operation == STRETCHED)
            SDL_BlitScaled(m_Source, nullptr, m_Dest, &at);
        else
            SDL_BlitSurface(m_Source, nullptr, m_Dest, &at);
    }

private:
    Operation m_Operation;
    Screen m_Screen;
    std::vector<uint32_t> m_Pixels;
    std::vector<uint16_t> m_Pixels565;
    SDL_Surface* m_Source = nullptr;
    SDL_Surface* m_Dest = nullptr;
};

// The enlargement by nearest pixel takes each screen column (and row) from one
// sprite column (row). For a sprite with alpha ours takes the texel under the
// pixel's corner, truncating the step summed in floating point; pixman's
// sample points are moved onto ours, while SDL takes the texel under the
// pixel's centre (in 16.16 steps): one column and one row in three at this
// scale. Where the sides take other texels their pixels may differ by
// anything. Found by enlarging, on the 32-bit screen (the steps do not depend
// on the format), a partly transparent sprite whose pixels name their own
// column (row) in steps of 8 of two channels, more than the blend's rounding
// moves them: the share of the screen's pixels in a column or row whose two
// enlargements differ.
template <typename Peer>
double OtherTexelShare()
{
    auto enlarged = [](bool peer, bool columns) {
        std::vector<uint32_t> pixels(kSprite * kSprite);
        for (int y = 0; y < kSprite; ++y) {
            for (int x = 0; x < kSprite; ++x) {
                int value = columns ? x : y;
                pixels[y * kSprite + x] = 0xC8000000u | uint32_t(value % 32 * 8) << 8 | uint32_t(value / 32 * 8);
            }
        }
        Ours ours(STRETCHED, TestMode::Windowed8888, &pixels);
        if (!peer) {
            ours.Draw();
            return ours.Read();
        }
        Peer side(STRETCHED, false, ours.Backdrop(), &pixels);
        side.Draw();
        return side.Read();
    };
    auto differing = [&](bool columns) {
        Screen ours = enlarged(false, columns), theirs = enlarged(true, columns);
        int64_t count = 0;
        for (int i = 0; i < kStretched; ++i) {
            int x = columns ? kAt + i : kAt, y = columns ? kAt : kAt + i;
            size_t at = static_cast<size_t>(y) * ours.Pitch() + static_cast<size_t>(x) * 4;
            int largest = 0;
            for (int channel = 0; channel < 3; ++channel)
                largest
                    = std::max(largest, std::abs(int(ours.m_Bytes[at + channel]) - int(theirs.m_Bytes[at + channel])));
            count += largest > 3;
        }
        return count;
    };
    int64_t columns = differing(true), rows = differing(false);
    return static_cast<double>((columns + rows) * kStretched - columns * rows)
        / (static_cast<double>(kScreenWidth) * kScreenHeight);
}

// What our arithmetic does otherwise than the peer's; for the enlargement,
// the share of pixels it takes from other texels. Differences on 565 are in
// steps of the channel's own bits.
Bench::Allowed AllowedFor(Operation operation, bool sdl, double otherTexelShare)
{
    switch (operation) {
    case OPAQUE_COPY: return {};
    case STRETCHED:
        return { 3, "ours blends every texel, an opaque one too, in 256ths, rounding down", otherTexelShare,
            sdl ? "the pixels of the columns and rows the sides take from other texels: ours the texel under the "
                  "pixel's corner, SDL under its centre"
                : "the pixels of the columns and rows the sides take from other texels: ours truncates the step "
                  "summed in floating point, pixman steps in 16.16" };
    case ROTATED:
        return { 12,
            "ours steps the source in 16.16 from a float start, weighs in 256ths and divides the rim by its "
            "new alpha; pixman in 128ths, premultiplied" };
    default: break;
    }
    if (sdl)
        return { 3, "ours weighs in 256ths rounding down, SDL in 255ths by its own shortcuts" };
    return { 3,
        "ours blends straight alpha in 256ths, rounding down; pixman a source premultiplied to 8 bits, in "
        "255ths" };
}

template <typename Peer>
void Pair(benchmark::State& state, Operation operation, TestMode mode, std::string const& name, char const* peerName)
{
    UseOffscreenVideo();
    bool sixteen = mode == TestMode::FullScreen565;
    bool sdl = std::string(peerName) == "sdl2";
    {
        Ours ours(operation, mode);
        Peer peer(operation, sixteen, ours.Backdrop());
        ours.Draw();
        peer.Draw();
        double share = operation == STRETCHED ? OtherTexelShare<Peer>() : 0.0;
        if (!Bench::Check(
                state, name, peerName, CompareScreens(ours.Read(), peer.Read()), AllowedFor(operation, sdl, share)))
            return;
    }
    Ours ours(operation, mode);
    Peer peer(operation, sixteen, ours.Backdrop());
    Bench::RunPairs(
        state, name, peerName, [&] { ours.Draw(); }, [&] { peer.Draw(); });
}

}

int main(int argc, char** argv)
{
    for (TestMode mode : { TestMode::FullScreen565, TestMode::Windowed8888 }) {
        std::string format = mode == TestMode::FullScreen565 ? "565" : "8888";
        for (Named const& op : kOperations) {
            std::string name = "display/" + std::string(op.m_Name) + "/" + format;
            Operation operation = op.m_Operation;
            Bench::PairedRuns(benchmark::RegisterBenchmark(
                (name + "/pixman").c_str(), [operation, mode, name](benchmark::State& state) {
                    Pair<Pixman>(state, operation, mode, name, "pixman");
                }));
            if (op.m_HasSDL)
                Bench::PairedRuns(benchmark::RegisterBenchmark(
                    (name + "/sdl2").c_str(), [operation, mode, name](benchmark::State& state) {
                        Pair<SDLBlit>(state, operation, mode, name, "sdl2");
                    }));
        }
    }
    return RunPairingBenchmarks(argc, argv);
}
