// The melts of scenery pictures: their pictures at the start, half way and at
// the end of each kind, the glow's blur, and when each kind is finished.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "game/campaign/LocationMeltEffect.h"
#include "tests/game/core/TestResources.h"
#include "tests/support/SceneCapture.h"

using kelvo::CLocationMeltEffect;

namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kPanel = 2 * kSide;

class LocationMelt : public TestResources {
protected:
    // A 64 x 64 disc, opaque in the middle and fading towards its rim, with
    // transparent corners; a stripe whose opaque edge dips in the middle.
    void LoadPictures()
    {
        AddImage("IMAGE_ICE", kSide, kSide, [](int x, int y) {
            int const dx = x - 32;
            int const dy = y - 32;
            int const d2 = dx * dx + dy * dy;
            if (d2 >= 30 * 30)
                return 0u;
            uint32_t const alpha = d2 < 20 * 20 ? 255u : 255u - static_cast<uint32_t>((d2 - 400) / 2);
            return (alpha << 24) | (static_cast<uint32_t>(x * 3) << 16) | (static_cast<uint32_t>(y * 3) << 8) | 200u;
        });
        AddImage("IMAGE_STRIPE", 16, 8, [](int x, int y) {
            int const edge = x < 8 ? x / 2 : (15 - x) / 2;
            return y >= edge ? 0xFF4080FFu : 0u;
        });
        AddConstant("line_melt_effect", "melt_time", "1000");
        AddConstant("line_melt_effect", "move_time", "300");
        AddConstant("glow_melt_effect", "melt_range", "200");
        AddConstant("glow_melt_effect", "melt_begin", "100");
        AddConstant("glow_melt_effect", "melt_speed", "100");
        AddConstant("flash_with_particles_melt_effect", "melt_range", "200");
        AddConstant("flash_with_particles_melt_effect", "melt_speed", "100");
        AddConstant("particle_melt_effect", "melt_time", "1000");
        AddConstant("fade_melt_effect", "melt_time", "1000");
        AddConstant("flash_melt_effect", "light_time", "400");
        AddConstant("flash_melt_effect", "remove_time", "600");
        m_Scratch.Write("quiet.lua", "function update(root, dt, position, sprite) end\n");
        Load();
    }

    static std::shared_ptr<CLocationMeltEffect> Make(int32_t kind, std::string const& script = "quiet.lua")
    {
        return kelvo::MakeLocationMeltEffect(kind, "IMAGE_ICE", { 32.0f, 32.0f }, 0, script);
    }
};

// Draws the effect into the panel of an opaque dark canvas, which tints its
// stretched pictures as the screen does.
void DrawPanel(CLocationMeltEffect& effect, Engine::DDImage& canvas, int32_t panel)
{
    Engine::Graphics g(&canvas);
    g.Translate(panel * kPanel, 0);
    g.ClipRect(0, 0, kPanel, kPanel);
    g.SetColor(Engine::Color(20, 30, 60, 255));
    g.FillRect(0, 0, kPanel, kPanel);
    effect.Draw(g);
}

}

// Each kind at its start, half way and at its end, side by side; the next
// update after the end finishes it. The glow kinds stretch their pulse, so
// they are compared within a tolerance.
TEST_F(LocationMelt, EveryKindDrawsItsStartMiddleAndEnd)
{
    LoadPictures();
    struct Case {
        int32_t kind;
        int32_t end;
        int tolerance;
        char const* golden;
    };
    // The glows' alpha first falls below 0 at 700: three full periods (after
    // the begin of the plain glow), with the pulse at its low.
    Case const cases[] = {
        { CLocationMeltEffect::LINE, 1000, 0, "campaign/melt_line.png" },
        { CLocationMeltEffect::GLOW, 700, 2, "campaign/melt_glow.png" },
        { CLocationMeltEffect::FLASH, 1000, 0, "campaign/melt_flash.png" },
        { CLocationMeltEffect::GLOW_WITH_PARTICLES, 700, 2, "campaign/melt_glow_particles.png" },
        { CLocationMeltEffect::PARTICLES, 1000, 0, "campaign/melt_particles.png" },
        { CLocationMeltEffect::FADE, 1000, 0, "campaign/melt_fade.png" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.golden);
        std::shared_ptr<CLocationMeltEffect> effect = Make(c.kind);
        Engine::DDImage canvas;
        canvas.Create(3 * kPanel, kPanel);
        effect->Update(0.0f);
        DrawPanel(*effect, canvas, 0);
        effect->Update(static_cast<float>(c.end / 2));
        DrawPanel(*effect, canvas, 1);
        effect->Update(static_cast<float>(c.end - c.end / 2));
        DrawPanel(*effect, canvas, 2);
        EXPECT_FALSE(effect->IsFinished());
        effect->Update(1.0f);
        effect->Update(1.0f);
        EXPECT_TRUE(effect->IsFinished());
        EXPECT_TRUE(Engine::Testing::MatchesGolden(*Engine::Testing::CaptureImage(canvas), c.golden, c.tolerance));
    }
}

TEST_F(LocationMelt, TheSummedAreaGlowEqualsTheSumOfAll441Alphas)
{
    std::mt19937 random(7);
    for (auto [width, height] :
        { std::pair{ 97, 61 }, std::pair{ 21, 21 }, std::pair{ 22, 40 }, std::pair{ 20, 30 } }) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        std::vector<uint32_t> from(static_cast<size_t>(width * height));
        for (uint32_t& pixel : from)
            pixel = static_cast<uint32_t>(random());
        std::vector<uint32_t> fast = from;
        std::vector<uint32_t> direct = from;
        kelvo::BlurGlow(from.data(), width, height, fast.data());
        kelvo::BlurGlowDirect(from.data(), width, height, direct.data());
        EXPECT_EQ(fast, direct);
    }
    // A full square of opaque pixels gives 1.5 x 255, limited to 255.
    std::vector<uint32_t> const opaque(21 * 21, 0xFF000000u);
    std::vector<uint32_t> to = opaque;
    kelvo::BlurGlow(opaque.data(), 21, 21, to.data());
    EXPECT_EQ(to[10 * 21 + 10], 0xFFFFFFFFu);
}

TEST_F(LocationMelt, AGlowOfASmallPictureIsThePictureCentredWithoutBlur)
{
    Engine::MemoryImage picture;
    picture.Create(10, 4);
    std::fill(picture.GetBits(), picture.GetBits() + 40, 0xFF102030u);
    std::shared_ptr<Engine::MemoryImage> glow = kelvo::MakeGlowImage(picture);
    ASSERT_EQ(glow->GetWidth(), 20);
    ASSERT_EQ(glow->GetHeight(), 8);
    EXPECT_EQ(glow->GetBits()[2 * 20 + 5] >> 24, 0xFFu);
    EXPECT_EQ(glow->GetBits()[1 * 20 + 5], 0u);
}

// Divisor constants of 0 (or missing ones) finish the effect at its first
// update instead of dividing by them.
TEST_F(LocationMelt, KindsWithoutTheirTimesFinishAtOnce)
{
    AddImage("IMAGE_ICE", kSide, kSide, [](int, int) { return 0xFFFFFFFFu; });
    AddConstant("line_melt_effect", "move_time", "300");
    m_Scratch.Write("quiet.lua", "function update(root, dt, position, sprite) end\n");
    Load();
    for (int32_t kind = CLocationMeltEffect::LINE; kind <= CLocationMeltEffect::FADE; ++kind) {
        SCOPED_TRACE(kind);
        std::shared_ptr<CLocationMeltEffect> effect = Make(kind);
        effect->Update(10.0f);
        Engine::DDImage canvas;
        canvas.Create(3 * kPanel, kPanel);
        DrawPanel(*effect, canvas, 0);
        effect->Update(10.0f);
        EXPECT_TRUE(effect->IsFinished());
    }
}

TEST_F(LocationMelt, KindsThatNeedPixelsFadeAPictureWithoutThem)
{
    LoadPictures();
    for (int32_t kind = CLocationMeltEffect::LINE; kind <= CLocationMeltEffect::GLOW_WITH_PARTICLES; ++kind) {
        std::shared_ptr<CLocationMeltEffect> effect
            = kelvo::MakeLocationMeltEffect(kind, "IMAGE_MISSING", { 0.0f, 0.0f }, 0, "quiet.lua");
        EXPECT_NE(dynamic_cast<kelvo::CFadeLocationMeltEffect*>(effect.get()), nullptr) << kind;
    }
    EXPECT_NE(dynamic_cast<kelvo::CParticleLocationMeltEffect*>(
                  kelvo::MakeLocationMeltEffect(4, "IMAGE_MISSING", { 0.0f, 0.0f }, 0, "quiet.lua").get()),
        nullptr);
    EXPECT_EQ(Make(6), nullptr);
    EXPECT_EQ(Make(-1), nullptr);
}

// The script's particle outlives the picture's fade: the effect stays until
// the particle has died.
TEST_F(LocationMelt, AParticleThatLivesOnKeepsTheEffect)
{
    LoadPictures();
    m_Scratch.Write("lasting.lua",
        "local made = false\n"
        "function update(root, dt, position, sprite)\n"
        "    if not made then\n"
        "        made = true\n"
        "        local p = CParticle(CParticle.die_after_lifetime_expires, \"\")\n"
        "        p:SetLifeTime(1500)\n"
        "        root:AddChild(p)\n"
        "    end\n"
        "end\n");
    for (int32_t kind : { CLocationMeltEffect::PARTICLES, CLocationMeltEffect::GLOW_WITH_PARTICLES }) {
        SCOPED_TRACE(kind);
        std::shared_ptr<CLocationMeltEffect> effect = Make(kind, "lasting.lua");
        Engine::DDImage canvas;
        canvas.Create(3 * kPanel, kPanel);
        for (int32_t step = 0; step < 12; ++step) {
            effect->Update(100.0f);
            DrawPanel(*effect, canvas, 0);
        }
        effect->Update(100.0f);
        EXPECT_FALSE(effect->IsFinished()) << "the particle lives until 1500";
        for (int32_t step = 0; step < 6; ++step)
            effect->Update(100.0f);
        EXPECT_TRUE(effect->IsFinished());
    }
}
