// Speed of the software drawing on display surfaces in Mpixels/s, onto 16-bit
// 5-6-5 and 32-bit surfaces, beside pixman (OVER, ADD, OVER with a solid mask
// for the tint, transforms for rotation and stretch) onto r5g6b5 and a8r8g8b8
// images and beside SDL2's SDL_BlitSurface (blend, add, colour modulation) on
// the same pixels. After the runs a table of our/peer ratios is printed.
#include "bench/RatioReporter.h"

#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kSprite = 256;

enum Operation { OPAQUE_COPY, ALPHA_BLEND, ADDITIVE, TINTED, ROTATED, STRETCHED, ALPHA_FILL };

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

Color const kTint(255, 160, 80, 200);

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

bool IsOpaque(Operation operation)
{
    return operation == OPAQUE_COPY;
}

// Pixels each operation touches in one run.
int64_t PixelsOf(Operation operation)
{
    if (operation == STRETCHED)
        return int64_t(kSprite * 3 / 2) * (kSprite * 3 / 2);
    if (operation == ALPHA_FILL)
        return int64_t(kScreenWidth) * kScreenHeight;
    return int64_t(kSprite) * kSprite;
}

void Ours(benchmark::State& state, Operation operation, TestMode mode)
{
    UseOffscreenVideo();
    TestDisplay test(kScreenWidth, kScreenHeight, mode);
    std::vector<uint32_t> pixels = SpritePixels(IsOpaque(operation));
    auto sprite = test.MakeImage(kSprite, kSprite, pixels.data());
    Graphics graphics(&test.Screen());
    graphics.SetColor(Color(40, 60, 80));
    graphics.FillRect(0, 0, kScreenWidth, kScreenHeight);
    for (auto _ : state) {
        switch (operation) {
        case OPAQUE_COPY:
        case ALPHA_BLEND: graphics.DrawImage(sprite.get(), 100, 100); break;
        case ADDITIVE:
            graphics.SetDrawMode(DRAWMODE_ADDITIVE);
            graphics.DrawImage(sprite.get(), 100, 100);
            break;
        case TINTED:
            graphics.SetTintImages(true);
            graphics.SetColor(kTint);
            graphics.DrawImage(sprite.get(), 100, 100);
            break;
        case ROTATED:
            graphics.DrawImageRotatedF(sprite.get(), 100.0f, 100.0f, 0.3, kSprite / 2.0f, kSprite / 2.0f);
            break;
        case STRETCHED:
            graphics.SetFastStretch(true);
            graphics.DrawImageStretched(sprite.get(), 100, 100, kSprite * 3 / 2, kSprite * 3 / 2);
            break;
        case ALPHA_FILL:
            graphics.SetColor(Color(0, 0, 0, 128));
            graphics.FillRect(0, 0, kScreenWidth, kScreenHeight);
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PixelsOf(operation));
}

// pixman on the same pixels: the sprite premultiplied, the screen in the surface's format.
void Pixman(benchmark::State& state, Operation operation, TestMode mode)
{
    std::vector<uint32_t> pixels = SpritePixels(IsOpaque(operation));
    for (uint32_t& p : pixels) {
        uint32_t a = p >> 24;
        auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
        p = a << 24 | scale(p >> 16 & 0xFF) << 16 | scale(p >> 8 & 0xFF) << 8 | scale(p & 0xFF);
    }
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, pixels.data(), kSprite * 4);
    bool sixteen = mode == TestMode::FullScreen565;
    pixman_image_t* dest
        = pixman_image_create_bits(sixteen ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8, kScreenWidth, kScreenHeight, nullptr, 0);
    pixman_color_t tint{ 0xC8C8, 0xC8C8, 0xC8C8, 0xC8C8 };
    pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
    pixman_color_t half{ 0, 0, 0, 0x8080 };
    pixman_image_t* fill = pixman_image_create_solid_fill(&half);
    int stretched = kSprite * 3 / 2;
    if (operation == ROTATED || operation == STRETCHED) {
        pixman_transform_t transform;
        if (operation == ROTATED) {
            pixman_transform_init_rotate(
                &transform, pixman_double_to_fixed(std::cos(0.3)), pixman_double_to_fixed(std::sin(0.3)));
            pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        } else {
            pixman_transform_init_scale(
                &transform, pixman_double_to_fixed(2.0 / 3.0), pixman_double_to_fixed(2.0 / 3.0));
            pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
        pixman_image_set_transform(source, &transform);
    }
    for (auto _ : state) {
        switch (operation) {
        case OPAQUE_COPY:
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 100, 100, kSprite, kSprite);
            break;
        case ALPHA_BLEND:
        case ROTATED:
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dest, 0, 0, 0, 0, 100, 100, kSprite, kSprite);
            break;
        case ADDITIVE:
            pixman_image_composite32(PIXMAN_OP_ADD, source, nullptr, dest, 0, 0, 0, 0, 100, 100, kSprite, kSprite);
            break;
        case TINTED:
            pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, 0, 0, 0, 0, 100, 100, kSprite, kSprite);
            break;
        case STRETCHED:
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dest, 0, 0, 0, 0, 100, 100, stretched, stretched);
            break;
        case ALPHA_FILL:
            pixman_image_composite32(
                PIXMAN_OP_OVER, fill, nullptr, dest, 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PixelsOf(operation));
    pixman_image_unref(fill);
    pixman_image_unref(mask);
    pixman_image_unref(dest);
    pixman_image_unref(source);
}

// SDL2's software blitter on the same pixels: straight-alpha ARGB onto the screen's format.
void SDLBlit(benchmark::State& state, Operation operation, TestMode mode)
{
    std::vector<uint32_t> pixels = SpritePixels(IsOpaque(operation));
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kSprite, kSprite, 32, kSprite * 4, SDL_PIXELFORMAT_ARGB8888);
    bool sixteen = mode == TestMode::FullScreen565;
    SDL_Surface* dest = SDL_CreateRGBSurfaceWithFormat(
        0, kScreenWidth, kScreenHeight, sixteen ? 16 : 32, sixteen ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(source,
        operation == OPAQUE_COPY    ? SDL_BLENDMODE_NONE
            : operation == ADDITIVE ? SDL_BLENDMODE_ADD
                                    : SDL_BLENDMODE_BLEND);
    if (operation == TINTED) {
        SDL_SetSurfaceColorMod(source, 255, 160, 80);
        SDL_SetSurfaceAlphaMod(source, 200);
    }
    int stretched = kSprite * 3 / 2;
    for (auto _ : state) {
        SDL_Rect at{ 100, 100, operation == STRETCHED ? stretched : kSprite,
            operation == STRETCHED ? stretched : kSprite };
        if (operation == STRETCHED)
            SDL_BlitScaled(source, nullptr, dest, &at);
        else
            SDL_BlitSurface(source, nullptr, dest, &at);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PixelsOf(operation));
    SDL_FreeSurface(dest);
    SDL_FreeSurface(source);
}

}

int main(int argc, char** argv)
{
    for (TestMode mode : { TestMode::FullScreen565, TestMode::Windowed8888 }) {
        std::string format = mode == TestMode::FullScreen565 ? "565" : "8888";
        for (Named const& op : kOperations) {
            std::string suffix = std::string(op.m_Name) + "/" + format;
            Operation operation = op.m_Operation;
            benchmark::RegisterBenchmark(("ours/" + suffix).c_str(),
                [operation, mode](benchmark::State& state) { Ours(state, operation, mode); });
            benchmark::RegisterBenchmark(("pixman/" + suffix).c_str(),
                [operation, mode](benchmark::State& state) { Pixman(state, operation, mode); });
            if (op.m_HasSDL)
                benchmark::RegisterBenchmark(("sdl2/" + suffix).c_str(),
                    [operation, mode](benchmark::State& state) { SDLBlit(state, operation, mode); });
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({ "pixman", "sdl2" });
    return 0;
}
