// Speed of the memory image's software drawing in Mpixels/s, beside pixman
// doing the same job on the same pixels (OVER, ADD, OVER with a solid mask for
// the tint, nearest and bilinear transforms for stretch and rotation) and
// memcpy for the opaque copy. After the runs a table of our/peer ratios is printed.
#include "bench/RatioReporter.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace {

enum SourceKind { OPAQUE_SOURCE, PARTLY_TRANSPARENT, MOSTLY_TRANSPARENT };
char const* const kKindNames[] = { "opaque", "partly", "mostly" };

std::vector<uint32_t> SourcePixels(int width, int height, SourceKind kind)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    uint32_t seed = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1664525 + 1013904223;
        uint32_t colour = seed >> 8;
        uint32_t alpha = 255;
        int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        if (kind == PARTLY_TRANSPARENT) // a soft-edged sprite: opaque core, gradient rim, empty corners
            alpha = static_cast<uint32_t>(std::clamp(
                (1.0 - std::hypot(x - width / 2.0, y - height / 2.0) / (std::min(width, height) / 2.0)) * 600.0, 0.0,
                255.0));
        else if (kind == MOSTLY_TRANSPARENT) // small particles on an empty field
            alpha = ((x / 4) % 8 == 0 && (y / 4) % 8 == 0) ? 200 : 0;
        pixels[i] = alpha << 24 | (colour & 0xFFFFFF);
    }
    return pixels;
}

struct Setup {
    std::unique_ptr<MemoryImage> m_Source;
    std::unique_ptr<MemoryImage> m_Dest;
    pixman_image_t* m_PixmanSource = nullptr;
    pixman_image_t* m_PixmanDest = nullptr;
    std::vector<uint32_t> m_Premultiplied;
    int m_Width = 0;
    int m_Height = 0;

    Setup(int width, int height, SourceKind kind)
        : m_Width(width)
        , m_Height(height)
    {
        std::vector<uint32_t> pixels = SourcePixels(width, height, kind);
        m_Source = std::make_unique<MemoryImage>(nullptr);
        m_Source->SetBits(pixels.data(), width, height, true);
        std::vector<uint32_t> backdrop(pixels.size(), 0xFF405060);
        m_Dest = std::make_unique<MemoryImage>(nullptr);
        m_Dest->SetBits(backdrop.data(), width, height, true);
        m_Premultiplied = pixels;
        for (uint32_t& p : m_Premultiplied) {
            uint32_t a = p >> 24;
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            p = a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
        }
        m_PixmanSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_Premultiplied.data(), width * 4);
        m_PixmanDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_Dest->GetBits(), width * 4);
    }
    ~Setup()
    {
        pixman_image_unref(m_PixmanSource);
        pixman_image_unref(m_PixmanDest);
    }
};

void Count(benchmark::State& state, int pixels)
{
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pixels));
}

// Ours: the operation through the drawing context.
enum Operation { COPY, BLEND, ADDITIVE, TINTED, FAST_STRETCH, SMOOTH_STRETCH, ROTATED, FILL_ALPHA, TRIANGLES };

void Ours(benchmark::State& state, Operation operation, SourceKind kind)
{
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Setup setup(width, height, operation == COPY ? OPAQUE_SOURCE : kind);
    MemoryImage* source = setup.m_Source.get();
    Graphics graphics(setup.m_Dest.get());
    Rect whole(0, 0, width, height);
    TriangleVertex triangles[2][3] = {
        { { 0, 0, 0, 0, 0 }, { float(width), 0, 1, 0, 0 }, { 0, float(height), 0, 1, 0 } },
        { { float(width), 0, 1, 0, 0 }, { float(width), float(height), 1, 1, 0 }, { 0, float(height), 0, 1, 0 } },
    };
    for (auto _ : state) {
        switch (operation) {
        case COPY:
        case BLEND: graphics.DrawImage(source, 0, 0); break;
        case ADDITIVE:
            graphics.SetDrawMode(DRAWMODE_ADDITIVE);
            graphics.DrawImage(source, 0, 0);
            break;
        case TINTED:
            graphics.SetTintImages(true);
            graphics.SetColor(Color(255, 128, 64, 200));
            graphics.DrawImage(source, 0, 0);
            break;
        case FAST_STRETCH:
        case SMOOTH_STRETCH:
            graphics.SetFastStretch(operation == FAST_STRETCH);
            graphics.DrawImageToRect(source, whole, Rect(0, 0, width * 2 / 3, height * 2 / 3));
            break;
        case ROTATED: graphics.DrawImageRotatedF(source, 0, 0, 0.3, width / 2.0f, height / 2.0f); break;
        case FILL_ALPHA:
            graphics.SetColor(Color(30, 200, 90, 128));
            graphics.FillRect(0, 0, width, height);
            break;
        case TRIANGLES: graphics.DrawTrianglesTextured(source, triangles, 2); break;
        }
        benchmark::ClobberMemory();
    }
    Count(state, width * height);
}

// The peer on the same pixels.
void Peer(benchmark::State& state, Operation operation, SourceKind kind)
{
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Setup setup(width, height, operation == COPY ? OPAQUE_SOURCE : kind);
    pixman_color_t tint = { 0xFFFF / 255 * 200, 0x8080 * 200 / 255, 0x4040 * 200 / 255, 0xFFFF / 255 * 200 };
    pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
    pixman_color_t fillColour = { 0x1E1E / 2, 0xC8C8 / 2, 0x5A5A / 2, 0x8080 };
    pixman_image_t* fill = pixman_image_create_solid_fill(&fillColour);
    pixman_transform_t transform;
    if (operation == ROTATED) {
        pixman_transform_init_identity(&transform);
        pixman_transform_rotate(
            &transform, nullptr, pixman_double_to_fixed(std::cos(0.3)), pixman_double_to_fixed(std::sin(0.3)));
    } else {
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(2.0 / 3), pixman_double_to_fixed(2.0 / 3));
    }
    if (operation == FAST_STRETCH || operation == SMOOTH_STRETCH || operation == ROTATED) {
        pixman_image_set_transform(setup.m_PixmanSource, &transform);
        pixman_image_set_filter(setup.m_PixmanSource,
            operation == FAST_STRETCH ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    uint32_t* dest = setup.m_Dest->GetBits();
    uint32_t const* src = setup.m_Source->GetBits();
    for (auto _ : state) {
        switch (operation) {
        case COPY: std::memcpy(dest, src, sizeof(uint32_t) * width * height); break;
        case ADDITIVE:
            pixman_image_composite32(
                PIXMAN_OP_ADD, setup.m_PixmanSource, nullptr, setup.m_PixmanDest, 0, 0, 0, 0, 0, 0, width, height);
            break;
        case TINTED:
            pixman_image_composite32(
                PIXMAN_OP_OVER, setup.m_PixmanSource, mask, setup.m_PixmanDest, 0, 0, 0, 0, 0, 0, width, height);
            break;
        case FILL_ALPHA:
            pixman_image_composite32(
                PIXMAN_OP_OVER, fill, nullptr, setup.m_PixmanDest, 0, 0, 0, 0, 0, 0, width, height);
            break;
        default:
            pixman_image_composite32(
                PIXMAN_OP_OVER, setup.m_PixmanSource, nullptr, setup.m_PixmanDest, 0, 0, 0, 0, 0, 0, width, height);
            break;
        }
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    pixman_image_unref(fill);
    Count(state, width * height);
}

struct Named {
    char const* m_Name;
    Operation m_Operation;
    bool m_PerSource;
    bool m_HasPeer;
};

Named const kOperations[] = {
    { "copy", COPY, false, true },
    { "blend", BLEND, true, true },
    { "additive", ADDITIVE, true, true },
    { "tinted", TINTED, true, true },
    { "fast_stretch", FAST_STRETCH, true, true },
    { "smooth_stretch", SMOOTH_STRETCH, true, true },
    { "rotated", ROTATED, true, true },
    { "fill_alpha", FILL_ALPHA, false, true },
    { "triangles", TRIANGLES, true, false },
};

}

int main(int argc, char** argv)
{
    for (Named const& op : kOperations) {
        for (int kind = 0; kind < (op.m_PerSource ? 3 : 1); ++kind) {
            std::string suffix = std::string(op.m_Name) + (op.m_PerSource ? std::string("/") + kKindNames[kind] : "");
            auto kindValue = static_cast<SourceKind>(kind);
            auto* ours = benchmark::RegisterBenchmark(("ours/" + suffix).c_str(),
                [op, kindValue](benchmark::State& state) { Ours(state, op.m_Operation, kindValue); });
            ours->Args({ 64, 64 })->Args({ 1024, 768 });
            if (op.m_HasPeer) {
                auto* peer = benchmark::RegisterBenchmark(("peer/" + suffix).c_str(),
                    [op, kindValue](benchmark::State& state) { Peer(state, op.m_Operation, kindValue); });
                peer->Args({ 64, 64 })->Args({ 1024, 768 });
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({ "peer" });
    return 0;
}
