// The memory image's software drawing beside pixman doing the same job on the
// same pixels, onto an opaque 32-bit destination: an opaque source copied
// (pixman told it is x8r8g8b8), sprites blended (OVER of the premultiplied
// source), added (ADD), tinted (the source multiplied by the premultiplied
// tint as a per-channel mask, then OVER: our tint weighs the destination by
// one alpha, which a single component-alpha OVER cannot, as it weighs each
// channel by its own mask), shrunk by nearest pixel and bilinear (the same
// scale and sample points), rotated about the same centre by the same angle,
// and an alpha fill. Each pairing is checked pixel for pixel first, then timed
// in interleaved pairs (bench/RatioReporter.h).
#include "bench/PixmanPeer.h"
#include "bench/RatioReporter.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

enum SourceKind { OPAQUE_SOURCE, PARTLY_TRANSPARENT, MOSTLY_TRANSPARENT };
char const* const kKindNames[] = { "opaque", "partly", "mostly" };
constexpr uint32_t kBackdrop = 0xFF405060;
constexpr double kAngle = 0.3;
Color const kTint(255, 128, 64, 200);
Color const kFill(30, 200, 90, 128);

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

enum Operation { COPY, BLEND, ADDITIVE, TINTED, FAST_STRETCH, SMOOTH_STRETCH, ROTATED, FILL_ALPHA };

// The stretches enlarge the top-left two thirds of the source onto the whole
// destination.
Rect StretchedPart(int width, int height)
{
    return Rect(0, 0, width * 2 / 3, height * 2 / 3);
}

// Both sides of one pairing, each with its own destination of the same backdrop.
struct Pairing {
    Operation m_Operation;
    int m_Width;
    int m_Height;
    std::unique_ptr<MemoryImage> m_Source;
    std::unique_ptr<MemoryImage> m_Dest;
    std::vector<uint32_t> m_Premultiplied;
    std::vector<uint32_t> m_PeerPixels;
    std::vector<uint32_t> m_Tinted; // the peer's tinted source, made again each run
    pixman_image_t* m_PixmanSource = nullptr;
    pixman_image_t* m_PixmanDest = nullptr;
    pixman_image_t* m_PixmanTinted = nullptr;
    pixman_image_t* m_Solid = nullptr;

    // The source's pixels are the kind's, or those given.
    Pairing(Operation operation, SourceKind kind, int width, int height, std::vector<uint32_t> const* given = nullptr)
        : m_Operation(operation)
        , m_Width(width)
        , m_Height(height)
    {
        std::vector<uint32_t> pixels = given ? *given : SourcePixels(width, height, kind);
        m_Source = std::make_unique<MemoryImage>(nullptr);
        m_Source->SetBits(pixels.data(), width, height, true);
        std::vector<uint32_t> backdrop(pixels.size(), kBackdrop);
        m_Dest = std::make_unique<MemoryImage>(nullptr);
        m_Dest->SetBits(backdrop.data(), width, height, true);
        m_PeerPixels = backdrop;
        m_Premultiplied = pixels;
        for (uint32_t& p : m_Premultiplied)
            p = Bench::Premultiply(p);
        // An opaque source is x8r8g8b8 where it is copied; rotated, its rims
        // fade into the transparent outside, which needs the alpha channel.
        bool noAlpha = kind == OPAQUE_SOURCE && operation != ROTATED;
        m_PixmanSource = pixman_image_create_bits(
            noAlpha ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height, m_Premultiplied.data(), width * 4);
        m_PixmanDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_PeerPixels.data(), width * 4);
        if (operation == TINTED) {
            m_Tinted.resize(pixels.size());
            m_PixmanTinted = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_Tinted.data(), width * 4);
            m_Solid = Bench::SolidImage(kTint, true);
        } else if (operation == FILL_ALPHA) {
            m_Solid = Bench::SolidImage(kFill, false);
        }
        if (operation == FAST_STRETCH || operation == SMOOTH_STRETCH) {
            // Destination to source. Ours takes destination pixel j from source
            // position j * step (texel corners at whole numbers): by nearest
            // pixel step = part / whole, bilinear (part - 1) / (whole - 1), the
            // corners kept. pixman samples at pixel centres, so the translation
            // moves its sample points onto ours (by nearest, just past them, as
            // pixman rounds a point on a texel edge down).
            Rect part = StretchedPart(width, height);
            bool nearest = operation == FAST_STRETCH;
            double sx = nearest ? double(part.m_Width) / width : double(part.m_Width - 1) / (width - 1);
            double sy = nearest ? double(part.m_Height) / height : double(part.m_Height - 1) / (height - 1);
            double edge = nearest ? 1.0 / 65536 : 0.5;
            pixman_transform_t scale = { { { pixman_double_to_fixed(sx), 0, pixman_double_to_fixed(edge - 0.5 * sx) },
                { 0, pixman_double_to_fixed(sy), pixman_double_to_fixed(edge - 0.5 * sy) },
                { 0, 0, pixman_fixed_1 } } };
            pixman_image_set_transform(m_PixmanSource, &scale);
            pixman_image_set_filter(
                m_PixmanSource, operation == FAST_STRETCH ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_set_repeat(m_PixmanSource, PIXMAN_REPEAT_PAD);
        } else if (operation == ROTATED) {
            // Ours samples texel corners at whole coordinates, pixman texel
            // centres: the same turn about the centre moved by half a pixel.
            double c = std::cos(kAngle), s = std::sin(kAngle);
            double cx = width / 2.0 + 0.5, cy = height / 2.0 + 0.5;
            pixman_transform_t rotation = { { { pixman_double_to_fixed(c), pixman_double_to_fixed(-s),
                                                  pixman_double_to_fixed(cx - c * cx + s * cy) },
                { pixman_double_to_fixed(s), pixman_double_to_fixed(c), pixman_double_to_fixed(cy - s * cx - c * cy) },
                { 0, 0, pixman_fixed_1 } } };
            pixman_image_set_transform(m_PixmanSource, &rotation);
            pixman_image_set_filter(m_PixmanSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        }
    }
    ~Pairing()
    {
        for (pixman_image_t* image : { m_PixmanSource, m_PixmanDest, m_PixmanTinted, m_Solid })
            if (image)
                pixman_image_unref(image);
    }

    void Ours()
    {
        Graphics graphics(m_Dest.get());
        Rect whole(0, 0, m_Width, m_Height);
        switch (m_Operation) {
        case COPY:
        case BLEND: graphics.DrawImage(m_Source.get(), 0, 0); break;
        case ADDITIVE:
            graphics.SetDrawMode(DRAWMODE_ADDITIVE);
            graphics.DrawImage(m_Source.get(), 0, 0);
            break;
        case TINTED:
            graphics.SetTintImages(true);
            graphics.SetColor(kTint);
            graphics.DrawImage(m_Source.get(), 0, 0);
            break;
        case FAST_STRETCH:
        case SMOOTH_STRETCH:
            graphics.SetFastStretch(m_Operation == FAST_STRETCH);
            graphics.DrawImageToRect(m_Source.get(), whole, StretchedPart(m_Width, m_Height));
            break;
        case ROTATED: graphics.DrawImageRotatedF(m_Source.get(), 0, 0, kAngle, m_Width / 2.0f, m_Height / 2.0f); break;
        case FILL_ALPHA:
            graphics.SetColor(kFill);
            graphics.FillRect(0, 0, m_Width, m_Height);
            break;
        }
    }

    void Peer()
    {
        auto composite = [&](pixman_op_t op, pixman_image_t* source, pixman_image_t* mask, pixman_image_t* dest) {
            pixman_image_composite32(op, source, mask, dest, 0, 0, 0, 0, 0, 0, m_Width, m_Height);
        };
        switch (m_Operation) {
        case ADDITIVE: composite(PIXMAN_OP_ADD, m_PixmanSource, nullptr, m_PixmanDest); break;
        case TINTED:
            composite(PIXMAN_OP_SRC, m_PixmanSource, m_Solid, m_PixmanTinted);
            composite(PIXMAN_OP_OVER, m_PixmanTinted, nullptr, m_PixmanDest);
            break;
        case FILL_ALPHA: composite(PIXMAN_OP_OVER, m_Solid, nullptr, m_PixmanDest); break;
        default: composite(PIXMAN_OP_OVER, m_PixmanSource, nullptr, m_PixmanDest); break;
        }
    }

    Bench::Difference Compare()
    {
        return Bench::Compare32(m_Dest->GetBits(), m_PeerPixels.data(), m_PeerPixels.size());
    }
};

// A stretch by nearest pixel takes each destination column (and row) from
// one source column: ours truncates the position it reaches by adding the
// step up in floating point, so where the exact position is a whole column it
// may fall just short and take the one before; pixman steps in 16.16 from a
// point just past ours. Where the two take other columns or rows their
// pixels may differ by anything. Found by stretching a source whose pixels
// name their own column (row), each in steps of 8 of two channels so that
// the blend's rounding cannot change it: the share of destination pixels in
// a column or row the two sides take otherwise.
double OtherTexelShare(int width, int height)
{
    auto sampled = [&](bool peer, bool columns) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int value = columns ? x : y;
                pixels[static_cast<size_t>(y) * width + x]
                    = 0xFF000000u | uint32_t(value % 32 * 8) << 8 | uint32_t(value / 32 % 32 * 8);
            }
        }
        Pairing probe(FAST_STRETCH, OPAQUE_SOURCE, width, height, &pixels);
        peer ? probe.Peer() : probe.Ours();
        uint32_t const* result = peer ? probe.m_PeerPixels.data() : probe.m_Dest->GetBits();
        std::vector<int> taken(columns ? width : height);
        for (size_t i = 0; i < taken.size(); ++i) {
            uint32_t pixel = columns ? result[i] : result[i * width];
            taken[i] = static_cast<int>(((pixel & 0xFF) + 4) / 8 * 32 + ((pixel >> 8 & 0xFF) + 4) / 8);
        }
        return taken;
    };
    auto differing = [&](bool columns) {
        std::vector<int> ours = sampled(false, columns), theirs = sampled(true, columns);
        int64_t count = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            count += ours[i] != theirs[i];
        return count;
    };
    int64_t columns = differing(true), rows = differing(false);
    return static_cast<double>(columns * height + rows * width - columns * rows)
        / (static_cast<double>(width) * height);
}

// What our arithmetic does otherwise than pixman's, by operation.
Bench::Allowed AllowedFor(Operation operation, int width, int height)
{
    switch (operation) {
    case COPY: return {};
    case BLEND:
    case ADDITIVE:
    case TINTED:
    case FILL_ALPHA:
        return { 3,
            "ours blends straight alpha with weights in 256ths, rounding down; pixman a source premultiplied "
            "to 8 bits, in 255ths" };
    case FAST_STRETCH:
        return { 3,
            "ours blends every texel, an opaque one too, with weights in 256ths, rounding down; pixman premultiplied",
            OtherTexelShare(width, height),
            "the pixels of the columns and rows the sides take from other texels: ours truncates the step summed "
            "in floating point, pixman steps in 16.16" };
    case SMOOTH_STRETCH:
        return { 7,
            "ours weighs the texels in 257ths across and 256ths down, straight alpha; pixman in 128ths, "
            "premultiplied",
            0.005, "ours steps the source from the corner in floating point, pixman in 16.16" };
    case ROTATED:
        return { 12,
            "ours steps the source in 16.16 from a float start, weighs in 256ths and divides the rim by its new alpha; "
            "pixman in 128ths, premultiplied",
            0.05,
            "ours draws only the pixels whose four texels lie inside the source; pixman also blends the one-pixel "
            "rim of an opaque source into the transparent outside" };
    }
    return {};
}

void Pair(benchmark::State& state, Operation operation, SourceKind kind, std::string const& name)
{
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::string operationName = name + "/" + std::to_string(width) + "x" + std::to_string(height);
    {
        Pairing check(operation, kind, width, height);
        check.Ours();
        check.Peer();
        if (!Bench::Check(state, operationName, "pixman", check.Compare(), AllowedFor(operation, width, height)))
            return;
    }
    Pairing timed(operation, kind, width, height);
    int runs = Bench::RunPairs(
        state, operationName, "pixman", [&] { timed.Ours(); }, [&] { timed.Peer(); });
    state.SetItemsProcessed(state.iterations() * runs * int64_t(width) * height);
}

// Drawn only by us: the textured triangles have no pixman counterpart.
void Triangles(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Pairing setup(BLEND, PARTLY_TRANSPARENT, width, height);
    Graphics graphics(setup.m_Dest.get());
    TriangleVertex triangles[2][3] = {
        { { 0, 0, 0, 0, 0 }, { float(width), 0, 1, 0, 0 }, { 0, float(height), 0, 1, 0 } },
        { { float(width), 0, 1, 0, 0 }, { float(width), float(height), 1, 1, 0 }, { 0, float(height), 0, 1, 0 } },
    };
    for (auto _ : state) {
        graphics.DrawTrianglesTextured(setup.m_Source.get(), triangles, 2);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}

// Drawn only by us: the game's snowflakes, a soft sprite shrunk by the smooth
// stretch to each size from 12 to 36 pixels, faded, every other one mirrored.
void SmoothShrink(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Pairing setup(SMOOTH_STRETCH, PARTLY_TRANSPARENT, width, height);
    Graphics graphics(setup.m_Dest.get());
    graphics.SetTintImages(true);
    Rect whole(0, 0, width, height);
    int64_t pixels = 0;
    for (auto _ : state) {
        for (int size = 12; size <= 36; ++size) {
            graphics.SetColor(Color(255, 255, 255, 90 + size * 4));
            graphics.DrawImageToRectMirrored(setup.m_Source.get(), Rect(0, 0, size, size), whole, size % 2 == 1);
            pixels += int64_t(size) * size;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}

struct Named {
    char const* m_Name;
    Operation m_Operation;
    std::vector<SourceKind> m_Kinds;
};

}

int main(int argc, char** argv)
{
    Named const operations[] = {
        { "copy", COPY, { OPAQUE_SOURCE } },
        { "blend", BLEND, { PARTLY_TRANSPARENT, MOSTLY_TRANSPARENT } },
        { "additive", ADDITIVE, { OPAQUE_SOURCE, PARTLY_TRANSPARENT, MOSTLY_TRANSPARENT } },
        { "tinted", TINTED, { PARTLY_TRANSPARENT, MOSTLY_TRANSPARENT } },
        { "fast_stretch", FAST_STRETCH, { OPAQUE_SOURCE, PARTLY_TRANSPARENT } },
        { "smooth_stretch", SMOOTH_STRETCH, { OPAQUE_SOURCE, PARTLY_TRANSPARENT } },
        { "rotated", ROTATED, { OPAQUE_SOURCE, PARTLY_TRANSPARENT } },
        { "fill_alpha", FILL_ALPHA, { OPAQUE_SOURCE } },
    };
    for (Named const& op : operations) {
        for (SourceKind kind : op.m_Kinds) {
            std::string name = std::string("memory/") + op.m_Name;
            if (op.m_Operation != COPY && op.m_Operation != FILL_ALPHA)
                name += std::string("/") + kKindNames[kind];
            Operation operation = op.m_Operation;
            Bench::PairedRuns(
                benchmark::RegisterBenchmark(name.c_str(),
                    [operation, kind, name](benchmark::State& state) { Pair(state, operation, kind, name); }))
                ->Args({ 64, 64 })
                ->Args({ 1024, 768 });
        }
    }
    benchmark::RegisterBenchmark("memory/triangles", Triangles)->Args({ 64, 64 })->Args({ 1024, 768 });
    benchmark::RegisterBenchmark("memory/smooth_shrink", SmoothShrink)->Args({ 64, 64 });
    return RunPairingBenchmarks(argc, argv);
}
