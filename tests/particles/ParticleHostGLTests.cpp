// The particle host on the real 3D renderer (llvmpipe, headless): a normal
// and an additive quad drawn in list order and read back.
#include "particles/D3DParticleDevice.h"
#include "particles/ParticleHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "particles/library/Particle.h"
#include "platform/gl/GLContext.h"
#include "tests/support/TestDisplay.h"

namespace {

using gk::graphics::CParticle;
using gk::graphics::CParticleHost;
using namespace Engine::Testing;

// The target is just large enough for both quads and a strip of untouched background on either
// side.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

// Takes one 8-bit channel out of a packed pixel: shift 16 is red, 8 is green and 0 is blue.
int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST(ParticleHostGLTest, NormalThenAdditiveQuadReadBack)
{
    UseOffscreenVideo();
    std::string reason;
    // A machine without OpenGL skips the test instead of failing it.
    if (!plat::GLContext::CreateHeadless(reason))
        GTEST_SKIP() << "no OpenGL here: " << reason;
    TestDisplay test(kWidth, kHeight, TestMode::Windowed8888, true);
    ASSERT_EQ(test.InitResult(), Engine::DDInterface::RESULT_OK) << test.Display().m_ErrorString;
    ASSERT_TRUE(test.Screen().Check3D());

    // The device asks for the display through the callback, which refers to the local test
    // display; that one is declared first and so outlives the device.
    gk::graphics::CD3DParticleDevice device([&test] { return &test.Display(); });
    CParticleHost& host = CParticleHost::Instance();
    host.SetDevice(&device);
    // A white atlas of one frame: the quads show their own colours.
    auto white = std::make_unique<gk::graphics::CDdsTexture>();
    // Four bytes a pixel give a pitch of 2 * 4 = 8 and 8 * 2 = 16 bytes in all. With each byte
    // 0xFF the texture is opaque white.
    white->m_Format = Engine::TEXTURE_FORMAT_A8R8G8B8;
    white->m_Width = 2;
    white->m_Height = 2;
    white->m_Pitch = 8;
    white->m_Pixels.assign(16, 0xFF);
    // The frame takes the raw pointer before the next line moves the texture into the map. The
    // move leaves the object at its address, so the pointer stays good.
    host.m_Frames["white"] = { 0, 0, 1, 1, white.get() };
    host.m_Textures["white.dds"] = std::move(white);
    host.Init(0, 600);
    ASSERT_TRUE(host.IsReady());

    // The size is a half extent: a quad at x 20 covers 10 to 30, and y 16 with 8 covers rows 8 to
    // 24.
    auto add = [&host](float x, bool additive, Engine::Color color) {
        CParticle particle(CParticle::life_eternal, "");
        particle.SetImage("white");
        particle.SetPosition(Engine::Vector2(x, 16));
        particle.SetSize(Engine::Vector2(10, 8));
        particle.SetAdditiveDrawing(additive);
        particle.SetColor(color);
        return host.AddParticle(particle);
    };
    // Red at x 10 to 30, then blue added at x 20 to 40.
    ASSERT_TRUE(add(20, false, Engine::Color(255, 0, 0, 128)));
    ASSERT_TRUE(add(30, true, Engine::Color(0, 0, 255, 128)));
    ASSERT_TRUE(host.Render());
    Engine::D3DInterface& renderer = *test.Display().m_D3DInterface;
    renderer.Flush();
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
    ASSERT_TRUE(renderer.ReadTarget(0, 0, kWidth, kHeight, pixels.data(), kWidth * 4));

    // One sample for each zone: background, red alone, overlap, blue alone, background. Alpha 128
    // scales 255 to 128. In the overlap red stays at 128 because blue is added; a normal blend
    // would cut it to about 64.
    struct Case {
        int m_X;
        int m_Red, m_Blue;
    } const cases[] = { { 5, 0, 0 }, { 15, 128, 0 }, { 25, 128, 128 }, { 35, 0, 128 }, { 45, 0, 0 } };
    for (Case const& c : cases) {
        // Row 16 runs through the middle of both quads, well away from their edges.
        uint32_t const pixel = pixels[static_cast<size_t>(16 * kWidth + c.m_X)];
        EXPECT_NEAR(Channel(pixel, 16), c.m_Red, 2) << "x " << c.m_X;
        EXPECT_EQ(Channel(pixel, 8), 0) << "x " << c.m_X;
        EXPECT_NEAR(Channel(pixel, 0), c.m_Blue, 2) << "x " << c.m_X;
    }
    // The host is shared by the whole program, so the test's atlas is taken out again, the frames
    // first because they point into the textures.
    host.m_Frames.clear();
    host.m_Textures.clear();
    // The device is a local object, so the host has to let go of it before the test returns.
    host.SetDevice(nullptr);
}

}
