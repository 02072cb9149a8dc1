// The particle paths of a frame against the 2 ms of the main thread they may
// take, each paired with a peer:
//  - the update and hand-over of a full host frame (8,333 library particles
//    in trees of depth 3 with two actions each), bound by the same motion in
//    a flat array;
//  - the host's GL Render of them, against SDL2's SDL_RenderGeometry on its
//    OpenGL renderer over the same Mesa, with the same quads, texture and blends;
//    its counters split a frame: the hand-over, Render with the flush, the
//    host's own part of Render (on a device that draws nothing) and the wait
//    for llvmpipe's rasterising threads;
//  - 2,000 game particles (16 x 16, tinted, a tenth rotated) drawn on the
//    software screen at 1024 x 768, against SDL2's software renderer with
//    SDL_RenderCopyEx.
// "of_budget" is our side's time as a share of the 2 ms.
#include "bench/RatioReporter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "particles/D3DParticleDevice.h"
#include "particles/ParticleHost.h"
#include "particles/game/Particle.h"
#include "particles/library/Action.h"
#include "particles/library/Particle.h"
#include "particles/library/Strategy.h"
#include "platform/gl/GLContext.h"
#include "tests/support/TestDisplay.h"

namespace {

using gk::graphics::CParticleHost;
using Pointer = gk::graphics::CParticle::Pointer;

constexpr double kBudgetMs = 2.0;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// 13 trees of a root, 20 children and 31 grandchildren each: 13 x 641 = 8,333.
constexpr int kRoots = 13;
constexpr int kChildren = 20;
constexpr int kGrandchildren = 31;
constexpr float kFrameMs = 16.0f;

void NoteBudget(benchmark::State& state, std::string const& operation, std::string const& peer)
{
    state.counters["of_budget"] = Bench::RowOf(operation, peer).m_Ours / 1000.0 / kBudgetMs;
}

// Where the i-th particle starts and how it moves.
struct Start {
    float x, y, vx, vy, angleSpeed;
};

Start StartOf(int i)
{
    return { static_cast<float>(i * 37 % kWidth), static_cast<float>(i * 53 % kHeight),
        static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) - 2.0f, static_cast<float>(i % 11) };
}

// The full host frame: trees whose every particle moves, turns and carries a
// scale and a colour action, drawn with the atlas frames "a" to "d" at
// one texel a pixel.
struct Forest {
    Forest()
    {
        auto time = boost::shared_ptr<gk::graphics::CStrategy>(new gk::graphics::CTimeStrategy(0, 1e9f));
        m_Scale.reset(new gk::graphics::CScaleAction(time, 0, 1.0f, 2.0f, false, "scale"));
        m_Color.reset(new gk::graphics::CColorAction(
            time, 0, Engine::Color(255, 255, 255, 255), Engine::Color(255, 128, 64, 128), false, "colour"));
        int index = 0;
        auto make = [&](bool additive) {
            Pointer particle(new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""));
            Start const start = StartOf(index);
            static char const* const images[] = { "a", "b", "c", "d" };
            particle->SetImage(images[index / 700 % 4]);
            particle->SetPosition(Engine::Vector2(start.x, start.y));
            particle->SetSpeed(Engine::Vector2(start.vx, start.vy));
            particle->SetAngleSpeed(start.angleSpeed);
            particle->SetSize(Engine::Vector2(16, 16));
            particle->SetAdditiveDrawing(additive);
            particle->AddAction(m_Scale);
            particle->AddAction(m_Color);
            ++index;
            return particle;
        };
        for (int r = 0; r < kRoots; ++r) {
            bool const additive = r % 2 == 1;
            Pointer root = make(additive);
            for (int c = 0; c < kChildren; ++c) {
                Pointer child = make(additive);
                for (int g = 0; g < kGrandchildren; ++g)
                    child->AddChild(make(additive));
                root->AddChild(child);
            }
            m_Roots.push_back(root);
        }
    }

    void Update()
    {
        for (Pointer const& root : m_Roots)
            root->Update(Pointer(), kFrameMs);
    }
    void HandOver()
    {
        for (Pointer const& root : m_Roots)
            root->Draw();
    }

    std::vector<Pointer> m_Roots;
    boost::shared_ptr<gk::graphics::CAction> m_Scale;
    boost::shared_ptr<gk::graphics::CAction> m_Color;
};

// The same motion, scale and colour course over a plain array, written into
// quad records as the host keeps them.
struct FlatParticles {
    struct Item {
        float x, y, vx, vy, angle, angleSpeed;
    };
    FlatParticles()
    {
        for (int i = 0; i < kRoots * (1 + kChildren * (1 + kGrandchildren)); ++i) {
            Start const start = StartOf(i);
            m_Items.push_back({ start.x, start.y, start.vx, start.vy, 0.0f, start.angleSpeed });
        }
        m_Quads.resize(m_Items.size());
    }
    void Frame()
    {
        m_Time += kFrameMs;
        float const t = m_Time / 1e9f;
        float const scale = 1.0f + t;
        Engine::Color const color(
            255, static_cast<int>(255 - 127 * t), static_cast<int>(255 - 191 * t), static_cast<int>(255 - 127 * t));
        float const seconds = kFrameMs / 1000.0f;
        for (size_t i = 0; i < m_Items.size(); ++i) {
            Item& item = m_Items[i];
            item.x += item.vx * seconds;
            item.y += item.vy * seconds;
            item.angle += item.angleSpeed * seconds;
            CParticleHost::RenderQuadT& quad = m_Quads[i];
            quad.m_X = item.x;
            quad.m_Y = item.y;
            quad.m_HalfWidth = quad.m_HalfHeight = 16 * scale;
            quad.m_Angle = item.angle;
            quad.m_Color = color;
        }
    }
    std::vector<Item> m_Items;
    std::vector<CParticleHost::RenderQuadT> m_Quads;
    float m_Time = 0;
};

void BM_UpdateAndHandOver(benchmark::State& state)
{
    std::string const operation = "particles: update and hand-over of 8,333";
    std::string const peer = "flat array (bound)";
    CParticleHost& host = CParticleHost::Instance();
    Forest forest;
    FlatParticles flat;
    Bench::Unchecked(operation, peer, "a bound, not a peer: the same motion without trees, actions or names");
    Bench::RunPairs(
        state, operation, peer,
        [&] {
            forest.Update();
            forest.HandOver();
            host.Render();
        },
        [&] { flat.Frame(); });
    NoteBudget(state, operation, peer);
}

// A 64 x 64 atlas of four 32 x 32 frames: soft discs of four colours.
std::vector<uint32_t> AtlasPixels()
{
    std::vector<uint32_t> pixels(64 * 64);
    uint32_t const colours[4] = { 0xFFFFFF, 0xFFC080, 0x80C0FF, 0xC0FFC0 };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float const dx = static_cast<float>(x % 32) - 15.5f, dy = static_cast<float>(y % 32) - 15.5f;
            float const cover = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 16.0f);
            pixels[static_cast<size_t>(y * 64 + x)]
                = static_cast<uint32_t>(cover * 255) << 24 | colours[(y / 32) * 2 + x / 32];
        }
    return pixels;
}

// SDL's OpenGL renderer drawing the host's quads, batched as the host batches.
struct SDLGeometry {
    SDLGeometry(std::vector<uint32_t> const& atlas)
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        m_Window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_Renderer = m_Window ? SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!m_Renderer)
            return;
        m_Target = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        SDL_SetRenderTarget(m_Renderer, m_Target);
        m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_UpdateTexture(m_Texture, nullptr, atlas.data(), 64 * 4);
    }
    ~SDLGeometry()
    {
        if (m_Renderer)
            SDL_DestroyRenderer(m_Renderer);
        if (m_Window)
            SDL_DestroyWindow(m_Window);
    }

    void Clear()
    {
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_Renderer);
    }

    void Draw(std::vector<CParticleHost::RenderQuadT> const& quads, CParticleHost const& host)
    {
        m_Vertices.clear();
        bool additive = false;
        auto flush = [&] {
            if (m_Vertices.empty())
                return;
            SDL_SetTextureBlendMode(m_Texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(
                m_Renderer, m_Texture, m_Vertices.data(), static_cast<int>(m_Vertices.size()), nullptr, 0);
            m_Vertices.clear();
        };
        for (CParticleHost::RenderQuadT const& quad : quads) {
            if (quad.m_Additive != additive)
                flush();
            additive = quad.m_Additive;
            CParticleHost::AtlasFrameT const& frame = host.m_Frames.at(quad.m_Image);
            float const r = static_cast<float>(quad.m_Angle * static_cast<double>(3.14f) / 180.0);
            float const c = std::cos(r), s = std::sin(r);
            float const w = quad.m_HalfWidth, h = quad.m_HalfHeight;
            float const corners[6][4] = { { -w, -h, 0, 0 }, { w, -h, 1, 0 }, { -w, h, 0, 1 }, { w, -h, 1, 0 },
                { -w, h, 0, 1 }, { w, h, 1, 1 } };
            SDL_Color const colour{ static_cast<Uint8>(quad.m_Color.GetRed()),
                static_cast<Uint8>(quad.m_Color.GetGreen()), static_cast<Uint8>(quad.m_Color.GetBlue()),
                static_cast<Uint8>(quad.m_Color.GetAlpha()) };
            for (auto const& corner : corners) {
                // GL's pixel centres lie at halves, as the host's renderer moves them.
                SDL_Vertex vertex;
                vertex.position = { c * corner[0] - s * corner[1] + quad.m_X + 0.5f,
                    s * corner[0] + c * corner[1] + quad.m_Y + 0.5f };
                vertex.color = colour;
                vertex.tex_coord = { frame.m_X + corner[2] * frame.m_Width, frame.m_Y + corner[3] * frame.m_Height };
                m_Vertices.push_back(vertex);
            }
        }
        flush();
    }

    // Waits for the drawing by reading one pixel back.
    uint32_t Sync()
    {
        uint32_t pixel = 0;
        SDL_Rect const one{ 0, 0, 1, 1 };
        SDL_RenderReadPixels(m_Renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel;
    }

    std::vector<uint32_t> Read()
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        return pixels;
    }

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Target = nullptr;
    SDL_Texture* m_Texture = nullptr;
    std::vector<SDL_Vertex> m_Vertices;
};

// A device that takes the host's draws and does nothing with them: the host's
// Render on it is our own main-thread work alone.
class NullDevice final : public gk::graphics::CParticleDevice {
public:
    bool Is3D() override { return true; }
    uint64_t GetGeneration() override { return 1; }
    int32_t GetMaxTextureSide() override { return 4096; }
    TextureId CreateTexture(gk::graphics::CDdsTexture const&) override { return 1; }
    void DeleteTexture(TextureId) override { }
    void DrawTriangles(TextureId, bool, Engine::D3DVertex const* vertices, int32_t count) override
    {
        benchmark::DoNotOptimize(vertices[count - 1]);
    }
    void ShowError(std::string const&, std::string const&) override { }
};

double Microseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The median time of the host's Render of a full hand-over, in microseconds.
double MedianRenderMicroseconds(Forest& forest, int runs)
{
    CParticleHost& host = CParticleHost::Instance();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        forest.HandOver();
        auto const start = std::chrono::steady_clock::now();
        host.Render();
        times.push_back(Microseconds(std::chrono::steady_clock::now() - start));
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<size_t>(runs / 2)];
}

void BM_GLRender(benchmark::State& state)
{
    std::string const operation = "particles: GL Render of 8,333";
    std::string const peer = "SDL_RenderGeometry (opengl)";
    Engine::Testing::UseOffscreenVideo();
    std::string reason;
    if (!plat::GLContext::CreateHeadless(reason)) {
        state.SkipWithError(("no OpenGL: " + reason).c_str());
        return;
    }
    Engine::Testing::TestDisplay test(kWidth, kHeight, Engine::Testing::TestMode::Windowed8888, true);
    if (test.InitResult() != Engine::DDInterface::RESULT_OK || !test.Screen().Check3D()) {
        state.SkipWithError("no 3D display");
        return;
    }
    Engine::D3DInterface& renderer = *test.Display().m_D3DInterface;
    gk::graphics::CD3DParticleDevice device([&test] { return &test.Display(); });
    CParticleHost& host = CParticleHost::Instance();
    host.SetDevice(&device);
    std::vector<uint32_t> const atlas = AtlasPixels();
    auto texture = std::make_unique<gk::graphics::CDdsTexture>();
    texture->m_Format = Engine::TEXTURE_FORMAT_A8R8G8B8;
    texture->m_Width = texture->m_Height = 64;
    texture->m_Pitch = 256;
    texture->m_Pixels.assign(reinterpret_cast<uint8_t const*>(atlas.data()),
        reinterpret_cast<uint8_t const*>(atlas.data()) + atlas.size() * 4);
    char const* const names[] = { "a", "b", "c", "d" };
    for (int i = 0; i < 4; ++i)
        host.m_Frames[names[i]] = { (i % 2) * 0.5f, (i / 2) * 0.5f, 0.5f, 0.5f, texture.get() };
    host.m_Textures["bench.dds"] = std::move(texture);
    Forest forest;
    forest.Update();

    // Our own part of Render: the frame on a device that draws nothing.
    NullDevice null;
    host.SetDevice(&null);
    host.Init(0, 50000);
    double const renderOursUs = MedianRenderMicroseconds(forest, 41);
    host.SetDevice(&device);
    host.Init(0, 50000);

    forest.HandOver();
    std::vector<CParticleHost::RenderQuadT> const quads = host.m_RenderList;
    host.m_RenderList.clear();
    SDLGeometry sdl(atlas);
    if (!sdl.m_Renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // Where a frame's time goes: the hand-over, Render with the flush (our
    // work and the driver's on the main thread), and the wait for llvmpipe's
    // rasterising threads (the read-back of one pixel).
    std::chrono::steady_clock::duration phases[3] = {};
    int frames = 0;
    auto ours = [&] {
        renderer.GetDevice()->MakeCurrent();
        auto const start = std::chrono::steady_clock::now();
        forest.HandOver();
        auto const handedOver = std::chrono::steady_clock::now();
        host.Render();
        renderer.Flush();
        auto const submitted = std::chrono::steady_clock::now();
        uint32_t pixel = 0;
        renderer.ReadTarget(0, 0, 1, 1, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        auto const drawn = std::chrono::steady_clock::now();
        phases[0] += handedOver - start;
        phases[1] += submitted - handedOver;
        phases[2] += drawn - submitted;
        ++frames;
    };
    auto theirs = [&] {
        sdl.Draw(quads, host);
        benchmark::DoNotOptimize(sdl.Sync());
    };

    // One frame each on black, compared before anything is timed.
    renderer.GetDevice()->MakeCurrent();
    renderer.PreDraw();
    renderer.GetDevice()->Clear(0xFF000000);
    ours();
    std::vector<uint32_t> mine(static_cast<size_t>(kWidth * kHeight));
    renderer.ReadTarget(0, 0, kWidth, kHeight, mine.data(), kWidth * 4);
    sdl.Clear();
    theirs();
    std::vector<uint32_t> const peers = sdl.Read();
    Bench::Allowed const allowed{ 2, "the blend's rounding in llvmpipe", 0.03,
        "a turned quad's pixel centre on a texel edge samples the texel on the other side" };
    if (!Bench::Check(
            state, operation, peer, Bench::Compare32(mine.data(), peers.data(), mine.size(), 0x00FFFFFF), allowed)) {
        host.SetDevice(nullptr);
        return;
    }
    std::fill(std::begin(phases), std::end(phases), std::chrono::steady_clock::duration());
    frames = 0;
    Bench::RunPairs(state, operation, peer, ours, theirs);
    NoteBudget(state, operation, peer);
    state.counters["handover_us"] = Microseconds(phases[0]) / frames;
    state.counters["render_us"] = Microseconds(phases[1]) / frames;
    state.counters["render_ours_us"] = renderOursUs;
    state.counters["raster_wait_us"] = Microseconds(phases[2]) / frames;
    host.m_Frames.clear();
    host.m_Textures.clear();
    host.SetDevice(nullptr);
}

// 2,000 tinted 16 x 16 game particles, every tenth turned.
void BM_SoftwareGameParticles(benchmark::State& state)
{
    std::string const operation = "game particles: 2,000 in software";
    std::string const peer = "SDL_RenderCopyEx (software)";
    constexpr int kCount = 2000;
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float const dx = x - 7.5f, dy = y - 7.5f;
            float const cover = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
            pixels[static_cast<size_t>(y * 16 + x)] = static_cast<uint32_t>(cover * 255) << 24 | 0xF0F0FF;
        }
    // The game's screen in software: a display image on a 32-bit window,
    // which applies the tint of an unturned draw once after the filter.
    Engine::Testing::UseOffscreenVideo();
    Engine::Testing::TestDisplay test(kWidth, kHeight, Engine::Testing::TestMode::Windowed8888);
    if (test.InitResult() != Engine::DDInterface::RESULT_OK) {
        state.SkipWithError("no display");
        return;
    }
    std::unique_ptr<Engine::DDImage> const sprite = test.MakeImage(16, 16, pixels.data());
    Engine::Graphics g(&test.Screen());
    std::vector<kelvo::CParticle> particles;
    for (int i = 0; i < kCount; ++i) {
        Start const start = StartOf(i);
        particles.emplace_back(
            kelvo::CImage(sprite.get(), 0, 0), Engine::Vector2(start.x, start.y), i % 10 == 0 ? 0.5f + i % 3 : 0.0f, 0);
        particles.back().m_Color = Engine::Color(200 + i % 56, 180, 255 - i % 100, 160 + i % 96);
    }

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* texture = SDL_CreateTexture(software, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 16 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    Bench::Unchecked(operation, peer,
        "SDL's renderer turns sprites by its own rotozoom and tints by its own rounding; the "
        "unturned draws are the blit paths DisplayBench compares");
    Bench::RunPairs(
        state, operation, peer,
        [&] {
            for (kelvo::CParticle& particle : particles)
                particle.Draw(g);
        },
        [&] {
            for (kelvo::CParticle const& particle : particles) {
                Engine::Color const& colour = particle.m_Color;
                SDL_SetTextureColorMod(texture, static_cast<Uint8>(colour.GetRed()),
                    static_cast<Uint8>(colour.GetGreen()), static_cast<Uint8>(colour.GetBlue()));
                SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(colour.GetAlpha()));
                SDL_Rect const at{ static_cast<int>(particle.m_Position.m_X), static_cast<int>(particle.m_Position.m_Y),
                    16, 16 };
                SDL_RenderCopyEx(
                    software, texture, nullptr, &at, particle.m_Angle * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderFlush(software);
        });
    NoteBudget(state, operation, peer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

}

BENCHMARK(BM_UpdateAndHandOver)->Iterations(41)->UseManualTime();
BENCHMARK(BM_GLRender)->Iterations(41)->UseManualTime();
BENCHMARK(BM_SoftwareGameParticles)->Iterations(41)->UseManualTime();

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
