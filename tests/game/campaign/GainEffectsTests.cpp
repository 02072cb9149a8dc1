// The floating scores and texts and the pearls that fly to the counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/play/effects/ScoreEffects.h"
#include "game/play/effects/TextEffects.h"
#include "game/play/features/PearlEffects.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/play/grid/GridFixture.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace kelvo::level_effects;

// The pearl script emits a particle of 1200 ms at the pearl whenever it has
// none during the flight; the combo script gives every piece one particle that lives
// the "lifetime" global plus 100 ms per piece number.
class GainEffects : public GridFixture {
protected:
    GainEffects()
    {
        AddSystemFont("FONT_SCORE", "DejaVu Sans", 12);
        AddImage("IMAGE_PEARL", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
        Load();
        // The settings are globals that outlive a test, and the tests below change their times, so
        // each struct goes back to its defaults before the values are set.
        g_FloatingScore = FloatingScoreSettings();
        g_FloatingScore.m_Time = 1000;
        g_FloatingScore.m_Period = 1000;
        g_FloatingScore.m_Amplitude = 10;
        // Pixels per second, upwards when negative: 250 ms at -40 shift the text by -10, from 300
        // to 290 in the score test.
        g_FloatingScore.m_VerticalVel = -40.0f;
        g_FloatingScore.m_Color = Engine::Color(255, 200, 100, 200);
        g_FloatingScore.m_Font = "FONT_SCORE";
        g_FloatingText = FloatingTextSettings();
        g_FloatingText.m_Time = 1000;
        g_FloatingText.m_Period = 1000;
        g_PearlEffect = PearlEffectSettings();
        g_PearlEffect.m_Time = 1000;
        g_PearlEffect.m_Image = "IMAGE_PEARL";
        g_PearlEffect.m_Scale = 1.0f;
        // The flights below start at (100, 420), so half of the 1000 ms puts the pearl at (500,
        // 220).
        g_PearlEffect.m_TargetPos = Engine::Vector2(900.0f, 20.0f);

        // An output stream does not create missing folders, so they come first. The temporary
        // streams close at the end of their statements, which leaves both scripts complete on disk
        // before a test makes an effect.
        std::filesystem::create_directories(m_Root / "scripts" / "effects");
        std::ofstream(m_Root / "scripts" / "effects" / "pearl.lua") << R"(
function init(system) end
function update(system, dt, position)
    if system:enum_particles(-1) == 0 then
        system:emit(0, particle_class(image_class("IMAGE_PEARL"), position, 0, 1200))
    end
end
)";
        // Pieces are numbered from 0, so a combo of two gives lifetimes of 1000 and 1100 ms.
        std::ofstream(m_Root / "scripts" / "effects" / "give_pearl.lua") << R"(
lifetime = 1000
function init_lifetime(from, to) end
function init(root, position, target, index)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetLifeTime(lifetime + 100 * tonumber(index))
    root:AddChild(p)
end
function update(particle, dt) end
)";
    }

    // What the effect drew, as the alphas of its blits.
    static std::vector<int> DrawnAlphas(CLevelEffect& effect)
    {
        // Drawing goes to an image that records its calls, so an empty result means that nothing
        // was drawn at all, not that something was drawn with alpha 0.
        RecordingImage target;
        Engine::Graphics g(&target);
        effect.Draw(g);
        std::vector<int> alphas;
        for (RecordingImage::Call const& call : target.m_Calls)
            alphas.push_back(call.m_Color.m_Alpha);
        return alphas;
    }

    kelvo::CPlayerInfo& Player() { return kelvo::CPlayerInfo::Instance(); }
};

TEST_F(GainEffects, AFloatingScoreShowsItsSignAndFadesAsItRises)
{
    // Only a positive score gets a plus added; a negative one brings its own sign and zero has
    // none.
    struct Case {
        int32_t m_Score;
        char const* m_Text;
    };
    for (Case const c : { Case{ 50, "+50" }, Case{ -20, "-20" }, Case{ 0, "0" } })
        EXPECT_EQ(CFloatingScoreEffect(c.m_Score, Engine::Vector2()).m_Text, c.m_Text) << c.m_Score;

    CFloatingScoreEffect score(50, Engine::Vector2(100.0f, 300.0f));
    ASSERT_NE(score.m_Font, nullptr);
    // The sway direction is random, so the amplitude may be 10 or -10 and only its size can be
    // compared.
    EXPECT_FLOAT_EQ(std::abs(score.m_Amplitude), 10.0f);
    EXPECT_FALSE(DrawnAlphas(score).empty());
    EXPECT_EQ(score.GetAlpha(200, 1000.0f), 200);
    score.Update(250.0f);
    EXPECT_FLOAT_EQ(score.m_Pos.m_Y, 290.0f);
    // A quarter of the 1000 ms is gone: 200 * 0.75 = 150. One more millisecond gives 200 * 0.749 =
    // 149.8, which becomes 149.
    EXPECT_EQ(score.GetAlpha(200, 1000.0f), 150);
    score.Update(1.0f);
    EXPECT_EQ(score.GetAlpha(200, 1000.0f), 149) << "rounded down";
    // The updates now add up to 1001 ms, just past the score's time of 1000.
    score.Update(750.0f);
    EXPECT_TRUE(score.IsFinished());

    // Each score draws its own sway direction.
    kelvo::SeedRandom(1);
    // The fixed seed makes the draws repeatable. Up to eight more scores are compared with the
    // first, since two in a row may well sway the same way.
    bool const first = CFloatingScoreEffect(1, Engine::Vector2()).m_Amplitude > 0.0f;
    bool differs = false;
    for (int i = 0; i < 8 && !differs; ++i)
        differs = (CFloatingScoreEffect(1, Engine::Vector2()).m_Amplitude > 0.0f) != first;
    EXPECT_TRUE(differs);
}

TEST_F(GainEffects, ATimeOrPeriodOfZeroOrAnUnknownFontEndsTheTextAtOnce)
{
    // Each round breaks one setting: a time of 0 or -5 keeps a valid period, while the valid time
    // of 1000 is paired with a period of 0.
    for (int32_t const time : { 0, -5, 1000 }) {
        g_FloatingScore.m_Time = time;
        g_FloatingScore.m_Period = time == 1000 ? 0 : 1000;
        CFloatingScoreEffect score(5, Engine::Vector2());
        // No time passes here, so the effect must end because of its settings and not because it
        // ran out.
        score.Update(0.0f);
        EXPECT_TRUE(score.IsFinished()) << time;
        // Drawing nothing is required only for the bad times; with a period of 0 the test leaves
        // open what is drawn.
        EXPECT_TRUE(DrawnAlphas(score).empty() || time == 1000) << time;
    }
    // The counterpart with a known font still runs after 10 of its 1000 ms, which shows that the
    // font alone ends the second text.
    CFloatingTextEffect known("x3", Engine::Rect(0, 0, 10, 10), Engine::Color(255, 255, 255), "FONT_SCORE");
    known.Update(10.0f);
    EXPECT_FALSE(known.IsFinished());
    CFloatingTextEffect text("x3", Engine::Rect(0, 0, 10, 10), Engine::Color(255, 255, 255), "NO_SUCH_FONT");
    EXPECT_TRUE(DrawnAlphas(text).empty());
    text.Update(10.0f);
    EXPECT_TRUE(text.IsFinished());
}

TEST_F(GainEffects, AFlyingPearlDrawsOverTheScreenUntilItsParticlesAreGone)
{
    // Declared outside the block so that the widget outlives the pearl: the last lookup then uses
    // a valid pointer and proves that the pearl took its widget out of the manager.
    std::shared_ptr<Engine::Widget> widget;
    {
        CPearlEffect pearl(Engine::Vector2(100.0f, 420.0f));
        widget = pearl.m_Widget;
        ASSERT_TRUE(m_App.m_WidgetManager->HasWidget(widget.get()));
        pearl.Update(500.0f);
        EXPECT_FLOAT_EQ(pearl.m_Pos.m_X, 500.0f);
        EXPECT_FLOAT_EQ(pearl.m_Pos.m_Y, 220.0f);
        EXPECT_EQ(pearl.m_Particles.enum_particles(), 1);
        pearl.Update(300.0f);
        // At 800 ms, 200 of the 250 fading ms are left: 255 * 200 / 250 = 204.
        EXPECT_EQ(pearl.m_Image.m_Alpha, 204) << "fading over the last 250 ms";
        // Exactly 200 ms before arrival is still too early for the counter; the next update leaves
        // 190 ms and starts it.
        EXPECT_TRUE(m_Play.m_Effects.empty());
        pearl.Update(10.0f);
        EXPECT_EQ(m_Play.m_Effects.size(), 1u) << "200 ms before arrival";
        pearl.Update(190.0f);
        EXPECT_FLOAT_EQ(pearl.m_Pos.m_X, 900.0f);
        EXPECT_EQ(pearl.m_Image.m_Alpha, 0);
        // Arrived, it waits for its particles.
        EXPECT_FALSE(pearl.IsFinished());
        // The updates add up to 1200 ms, the whole life of the particle emitted in the first one.
        // The flight is over, so no new particle follows and the effect can end.
        pearl.Update(200.0f);
        EXPECT_TRUE(pearl.IsFinished());
        EXPECT_EQ(m_Play.m_Effects.size(), 1u);
    }
    EXPECT_FALSE(m_App.m_WidgetManager->HasWidget(widget.get()));

    // A flight under 200 ms starts the counter at its first update.
    g_PearlEffect.m_Time = 150;
    CPearlEffect quick(Engine::Vector2(100.0f, 420.0f));
    quick.Update(1.0f);
    EXPECT_EQ(m_Play.m_Effects.size(), 2u);
}

TEST_F(GainEffects, AComboPearlIsCreditedOnceWhetherItsParticlesArriveOrTheEffectGoesFirst)
{
    Build({ MakeLayer(0, 0, RowCells(0, 0, 1)) });
    // The combo holds the addresses of these two elements, so they are locals of the test and
    // outlive the effects made from it.
    kelvo::CGrid::grid_element first(PieceOn(Grid().GetCell(0, 0)));
    kelvo::CGrid::grid_element second(PieceOn(Grid().GetCell(1, 0)));
    kelvo::CGrid::ElementSet const combo = { &first, &second };
    {
        // The particles live 1000 and 1100 ms: credited when the longer has
        // 500 ms left.
        CPearlForComboEffect pearl(combo);
        // The longer particle has 501 ms left after this update and exactly 500 after the next,
        // which is already enough for the credit.
        pearl.Update(599.0f);
        EXPECT_EQ(Player().m_Points, 0);
        pearl.Update(1.0f);
        EXPECT_EQ(Player().m_Points, 1);
        EXPECT_EQ(m_Play.m_Effects.size(), 1u);
        // At 1000 ms the shorter particle is due to die, but the other has 100 ms left and keeps
        // the effect alive.
        pearl.Update(400.0f);
        EXPECT_FALSE(pearl.IsFinished());
        pearl.Update(100.0f);
        EXPECT_TRUE(pearl.IsFinished());
    }
    // Leaving the block destroyed a pearl that was already credited, and the total must not grow
    // again.
    EXPECT_EQ(Player().m_Points, 1);

    // Every particle dies in one update while the longest still had more
    // than 500 ms left: the credit comes with the destruction.
    auto late = std::make_unique<CPearlForComboEffect>(combo);
    late->Update(2000.0f);
    EXPECT_TRUE(late->IsFinished());
    EXPECT_EQ(Player().m_Points, 1);
    late.reset();
    EXPECT_EQ(Player().m_Points, 2);

    // Destroyed early, before any update.
    std::make_unique<CPearlForComboEffect>(combo).reset();
    EXPECT_EQ(Player().m_Points, 3);
    // One counter animation for each of the three credits, however the credit came about.
    EXPECT_EQ(m_Play.m_Effects.size(), 3u);
}

// A plain test without the fixture, because it compares two shipped data files with each other and
// needs no game set up.
TEST(ShippedPearlFlight, EndsOnTheInfoPanelsPearlWhereItsAnimationPlays)
{
    // The counter's pearl is drawn from its top-left corner in 32-pixel
    // frames; the flight and the counter's animation are centred on their point.
    Engine::Testing::WorkingFolder data(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
    // The table and its columns are defined before the file is loaded, and GetRow below takes its
    // strings in the same order as the columns.
    kelvo::CXmlDataReader reader;
    reader.DefineTable("info_panel_image");
    for (char const* column : { "id", "pos", "scale" })
        reader.DefineColumn("info_panel_image", column, "");
    reader.LoadFile("properties\\gui.xml");
    // If the pearl's row is missing, the corner stays at -1 and the comparison asks for (15, 15),
    // so a lost row does not pass for a corner at the origin.
    Engine::Vector2 corner(-1.0f, -1.0f);
    for (int32_t row = 0; row < reader.GetRowCount("info_panel_image"); ++row) {
        std::string id, pos, scale;
        reader.GetRow("info_panel_image", row, id, pos, scale);
        if (id == "IMAGE_INFOPANEL_PEARL")
            std::sscanf(pos.c_str(), "%f %f", &corner.m_X, &corner.m_Y);
    }
    ASSERT_TRUE(kelvo::CConstants::Instance().Load("properties/constants.xml"));
    // Half a 32-pixel frame leads from the corner to the centre: a corner at (10, 20) would need a
    // target of (26, 36).
    EXPECT_EQ(kelvo::CConstants::Instance().GetPointValue("pearl_effect", "target_pos"),
        Engine::Vector2(corner.m_X + 16.0f, corner.m_Y + 16.0f));
}

}
