// The particle host on a recording device: what it writes for each quad, how
// it batches and blends, what it does without a 3D path or without Init, and
// how it follows a rebuilt display.
#include "particles/ParticleHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "particles/library/Particle.h"
#include "tests/support/ScratchFolder.h"

namespace {

using gk::graphics::CParticle;
using gk::graphics::CParticleDevice;
using gk::graphics::CParticleHost;

// Keeps what the host asks of it.
class RecordingDevice : public CParticleDevice {
public:
    // One DrawTriangles call. The vertices are copied, so a test can still read them after the
    // host has refilled its buffer.
    struct Draw {
        TextureId m_Texture;
        bool m_Additive;
        std::vector<Engine::D3DVertex> m_Vertices;
    };

    bool Is3D() override { return m_3D; }
    // Reports 0 without 3D, which differs from the 1 and 2 the tests use for a live display.
    uint64_t GetGeneration() override { return m_3D ? m_Generation : 0; }
    int32_t GetMaxTextureSide() override { return 1024; }
    TextureId CreateTexture(gk::graphics::CDdsTexture const&) override
    {
        // Ids count up from 1 and are not used twice, so a texture made again can be told from the
        // first one.
        ++m_TexturesMade;
        return ++m_LastTexture;
    }
    void DeleteTexture(TextureId) override { ++m_TexturesDeleted; }
    void DrawTriangles(TextureId texture, bool additive, Engine::D3DVertex const* vertices, int32_t count) override
    {
        m_Draws.push_back({ texture, additive, std::vector<Engine::D3DVertex>(vertices, vertices + count) });
    }
    void ShowError(std::string const& text, std::string const& title) override
    {
        // Title and text are joined with a blank, so one comparison covers both.
        m_Messages.push_back(title + " " + text);
    }

    // Tests change these two in the middle of a run to play a lost 3D mode or a rebuilt display;
    // the members below only record.
    bool m_3D = true;
    uint64_t m_Generation = 1;
    TextureId m_LastTexture = 0;
    int m_TexturesMade = 0;
    int m_TexturesDeleted = 0;
    std::vector<Draw> m_Draws;
    std::vector<std::string> m_Messages;
};

// The host is a single shared instance, so each test attaches its own device, loads the atlas and
// calls Init again. TearDown detaches the device while the fixture's members still exist;
// otherwise the host would keep a pointer to a destroyed one.
class ParticleHostTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Host().SetDevice(nullptr); }

    // The host on the recording device, with the test atlas and a capacity.
    void Start(uint32_t capacity = 50000)
    {
        Host().SetDevice(&m_Device);
        Host().LoadAtlases("atlas4444.xml");
        Host().Init(0, capacity);
    }

    static CParticleHost& Host() { return CParticleHost::Instance(); }

    // Hands over a particle of half extents (w, h) at (x, y).
    static bool Add(char const* image, float x, float y, float w = 10, float h = 5, float angle = 0,
        bool additive = false, Engine::Color color = Engine::Color(255, 255, 255, 255))
    {
        CParticle particle(CParticle::life_eternal, "");
        particle.SetImage(image);
        particle.SetPosition(Engine::Vector2(x, y));
        particle.SetSize(Engine::Vector2(w, h));
        particle.SetAngle(angle);
        particle.SetAdditiveDrawing(additive);
        particle.SetColor(color);
        return Host().AddParticle(particle);
    }

    // Built before SetUp runs, so the relative name of the atlas table is found in the test data.
    Engine::Testing::WorkingFolder m_Folder{ std::string(FLOEWARD_TEST_DATA) + "/particles" };
    RecordingDevice m_Device;
};

TEST_F(ParticleHostTest, QuadCornersColourAndTextureCoordinates)
{
    ASSERT_TRUE(Host().IsReady());
    // With half extents 10 and 5 around (100, 100) the quad runs from 90 to 110 and from 95 to
    // 105. The colour is given as red, green, blue, alpha but arrives packed with alpha on top, as
    // 0x80112233.
    ASSERT_TRUE(Add("spark", 100, 100, 10, 5, 0, false, Engine::Color(0x11, 0x22, 0x33, 0x80)));
    ASSERT_TRUE(Host().Render());
    ASSERT_EQ(m_Device.m_Draws.size(), 1u);
    std::vector<Engine::D3DVertex> const& v = m_Device.m_Draws[0].m_Vertices;
    ASSERT_EQ(v.size(), 6u);
    // Two triangles: (-w,-h) (w,-h) (-w,h) and (w,-h) (-w,h) (w,h); the frame
    // "spark" is u 0 to 0.25, v 0.5 to 0.75.
    struct Expected {
        float x, y, u, v;
    } const corners[6] = {
        { 90, 95, 0, 0.5f },
        { 110, 95, 0.25f, 0.5f },
        { 90, 105, 0, 0.75f },
        { 110, 95, 0.25f, 0.5f },
        { 90, 105, 0, 0.75f },
        { 110, 105, 0.25f, 0.75f },
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(v[i].y, corners[i].y) << i;
        EXPECT_FLOAT_EQ(v[i].u, corners[i].u) << i;
        EXPECT_FLOAT_EQ(v[i].v, corners[i].v) << i;
        EXPECT_EQ(v[i].color, 0x80112233u);
        EXPECT_EQ(v[i].specular, 0xFFFFFFFFu);
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
    }
    // Render uses up the list; particles left in it would be drawn again in the next frame.
    EXPECT_TRUE(Host().m_RenderList.empty());
}

TEST_F(ParticleHostTest, AnglesTurnByThreePointOneFourAHalfTurn)
{
    // A half width of 10 along x: the first corner (-10, 0) turned by r lands
    // at (-10 cos r, -10 sin r), r = angle * 3.14 / 180.
    struct Case {
        float m_Degrees;
        float m_Radians;
    } const cases[] = { { 90, 1.57f }, { 180, 3.14f }, { -45, -0.785f } };
    // The tolerance is tight enough to tell 3.14 from pi. At 180 degrees y is -10 * sin(3.14),
    // about -0.016, where an exact half turn would give 0.
    for (Case const& c : cases) {
        m_Device.m_Draws.clear();
        // A half height of 0 and a centre at the origin leave only the turned half width in the
        // first corner.
        Add("spark", 0, 0, 10, 0, c.m_Degrees);
        Host().Render();
        ASSERT_EQ(m_Device.m_Draws.size(), 1u);
        Engine::D3DVertex const& first = m_Device.m_Draws[0].m_Vertices[0];
        EXPECT_NEAR(first.x, -10 * std::cos(c.m_Radians), 1e-4) << c.m_Degrees;
        EXPECT_NEAR(first.y, -10 * std::sin(c.m_Radians), 1e-4) << c.m_Degrees;
    }
}

TEST_F(ParticleHostTest, NeighboursOfOneTextureAndBlendShareADrawInListOrder)
{
    // Expected batches: spark and flake, then drop and smoke, then flame. The particle without a
    // frame does not split the second batch. Flame blends like the first two but may not join
    // them, since that would draw it beneath drop and smoke.
    Add("spark", 0, 0, 1, 1, 0, true);
    Add("flake", 0, 0, 1, 1, 0, true);
    Add("drop", 0, 0, 1, 1, 0, false);
    Add("no_frame", 0, 0, 1, 1, 0, false); // skipped in silence
    Add("smoke", 0, 0, 1, 1, 0, false);
    Add("flame", 0, 0, 1, 1, 0, true);
    ASSERT_TRUE(Host().Render());
    ASSERT_EQ(m_Device.m_Draws.size(), 3u);
    EXPECT_TRUE(m_Device.m_Draws[0].m_Additive);
    EXPECT_EQ(m_Device.m_Draws[0].m_Vertices.size(), 12u);
    EXPECT_FALSE(m_Device.m_Draws[1].m_Additive);
    EXPECT_EQ(m_Device.m_Draws[1].m_Vertices.size(), 12u);
    EXPECT_TRUE(m_Device.m_Draws[2].m_Additive);
    EXPECT_EQ(m_Device.m_Draws[2].m_Vertices.size(), 6u);
    // One atlas: one texture, made once.
    EXPECT_EQ(m_Device.m_TexturesMade, 1);
    EXPECT_EQ(m_Device.m_Draws[0].m_Texture, m_Device.m_Draws[2].m_Texture);
    EXPECT_TRUE(m_Device.m_Messages.empty());
}

TEST_F(ParticleHostTest, QuadsBeyondTheCapacityAreDroppedWithOneMessage)
{
    // The capacity counts vertices: 50000 / 6 leaves room for 8333 whole quads, so the last two of
    // these 8335 do not fit.
    for (int i = 0; i < 8335; ++i)
        Add("spark", static_cast<float>(i), 0);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Host().Render());
    std::string const printed = testing::internal::GetCapturedStdout();
    // Both dropped quads together print a single line, and Render still reports success.
    EXPECT_EQ(printed, "Ошибка: выход за границу буфера вершин.\n");
    ASSERT_EQ(m_Device.m_Draws.size(), 1u);
    std::vector<Engine::D3DVertex> const& v = m_Device.m_Draws[0].m_Vertices;
    ASSERT_EQ(v.size(), 8333u * 6);
    // The quads kept are the first ones: the last of them has index 8332, and its final vertex is
    // the right edge, 10 further on.
    EXPECT_FLOAT_EQ(v.back().x, 8332 + 10);
    // The next frame starts empty.
    m_Device.m_Draws.clear();
    Add("spark", 0, 0);
    Host().Render();
    EXPECT_EQ(m_Device.m_Draws.at(0).m_Vertices.size(), 6u);
}

TEST_F(ParticleHostTest, SoftwareModeCollectsAndRenderDropsWithoutDrawing)
{
    // The host learns of the lost 3D path from the SetDevice call below, which records the error;
    // Init afterwards does not make it ready.
    m_Device.m_3D = false;
    Host().SetDevice(&m_Device);
    EXPECT_EQ(Host().m_Errors, std::vector<int32_t>{ CParticleHost::ERROR_NO_3D });
    Host().Init(0, 50000);
    EXPECT_FALSE(Host().IsReady());
    // Adding still succeeds, so callers need no special case for software mode. Each Render
    // empties the list, which would otherwise grow from frame to frame.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(Add("spark", 0, 0));
        EXPECT_TRUE(Host().Render());
        EXPECT_TRUE(Host().m_RenderList.empty());
    }
    EXPECT_TRUE(m_Device.m_Draws.empty());
    EXPECT_TRUE(m_Device.m_Messages.empty());
}

TEST_F(ParticleHostTest, WithoutInitOneMessageAndLaterCallsJustFail)
{
    // Undoes the Init made by SetUp. Of the four failing calls below only the first shows the
    // message, so a game loop would not raise one every frame.
    Host().Reset();
    EXPECT_FALSE(Add("spark", 0, 0));
    EXPECT_FALSE(Host().Render());
    EXPECT_FALSE(Add("spark", 0, 0));
    EXPECT_FALSE(Host().Render());
    EXPECT_EQ(m_Device.m_Messages, std::vector<std::string>{ "Error! Call CParticleHost::Init first!" });
    EXPECT_TRUE(m_Device.m_Draws.empty());
    EXPECT_TRUE(Host().m_RenderList.empty());
}

TEST_F(ParticleHostTest, MissingAtlasTableLeavesTheHostReadyWithoutFrames)
{
    // SetUp has already loaded the atlas into the shared host, so its frames and textures are
    // removed before the failing load.
    Host().SetDevice(&m_Device);
    Host().m_Frames.clear();
    Host().m_Textures.clear();
    EXPECT_FALSE(Host().LoadAtlases("no_such_table.xml"));
    Host().Init(0, 50000);
    EXPECT_TRUE(Host().IsReady());
    // A missing frame is no error when the particle is added; the quad is left out at Render.
    EXPECT_TRUE(Add("spark", 0, 0));
    EXPECT_TRUE(Host().Render());
    EXPECT_TRUE(m_Device.m_Draws.empty());
    EXPECT_TRUE(m_Device.m_Messages.empty());
}

TEST_F(ParticleHostTest, NewGenerationReloadsTexturesAndDraws)
{
    Add("spark", 0, 0);
    Host().Render();
    EXPECT_EQ(m_Device.m_TexturesMade, 1);

    // The display is rebuilt: the old device's textures went with it.
    m_Device.m_Generation = 2;
    m_Device.m_Draws.clear();
    Add("spark", 0, 0);
    EXPECT_TRUE(Host().Render());
    EXPECT_EQ(m_Device.m_TexturesMade, 2);
    // Ids of the lost display must not be deleted on the new one, where the same number could
    // belong to another texture.
    EXPECT_EQ(m_Device.m_TexturesDeleted, 0);
    ASSERT_EQ(m_Device.m_Draws.size(), 1u);
    EXPECT_EQ(m_Device.m_Draws[0].m_Texture, 2u);

    // Switched into 3D mode from software: the first particle restarts the host.
    m_Device.m_3D = false;
    // Attached while 3D is off, the host is not ready; the flag then changes without a further
    // SetDevice.
    Host().SetDevice(&m_Device);
    m_Device.m_3D = true;
    // The call that restarts the host still returns false, and the caller has to add its particle
    // again; from the next call on it is accepted.
    EXPECT_FALSE(Add("spark", 0, 0));
    EXPECT_TRUE(Host().IsReady());
    EXPECT_TRUE(Add("spark", 0, 0));
    m_Device.m_Draws.clear();
    EXPECT_TRUE(Host().Render());
    EXPECT_EQ(m_Device.m_Draws.size(), 1u);
    EXPECT_TRUE(m_Device.m_Messages.empty());
}

}
