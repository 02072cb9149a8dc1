/*
 * Checks when a lightning cloud controller makes a cloud, where the cloud starts, and how its
 * clouds are saved and loaded. Most tests call StartWide, put pieces in the row, then either run
 * Update, which goes through timer, pause, chance and fill, or call CreateCloud directly, which
 * tries the kind and the pieces in reach without them. The table of kinds and the strike settings
 * are static members shared by controllers and clouds, so tests set them anew before relying on
 * them. The save tests write the rows as text, edit that text where bad data is wanted, and load
 * it into a second controller over the same grids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/Random.h"
#include "game/core/data/XmlDataReader.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/creatures/CloudFixture.h"

using kelvo::CLightningCloud;
using kelvo::CLightningCloudController;

namespace {

// A controller over a level whose one grid is the whole of row 0 from x = 0,
// a breeze from the left, the kind "CLOUD" (tops from 100 to 110) and clouds due every second
// while the grids are at least 5 per cent full.
class CloudController : public CloudFixture {
protected:
    CloudController()
    {
        // Added here, ahead of the test bodies, because the controller that StartWide builds must
        // come out with these values in m_CreationTime and m_FillPercent.
        AddConstant("lightning_cloud", "creation_time", "1000");
        AddConstant("lightning_cloud", "fill_percent", "5");
        AddConstant("lightning_cloud", "time_begin_dark", "100");
    }

    void StartWide()
    {
        Start(MakeLayer(0, kGridY, RowCells(0, 0, 39)));
        // Assigning the whole table drops rows left in this static list, so kind 0 is "CLOUD" with
        // a score of 70.
        Controller::s_CloudInfos = { { "CLOUD", 100, 110, 70 } };
        m_Controller = std::make_unique<Controller>(m_Level.m_GridContainer);
        // With a chance of 100 a due cloud does not hang on a draw, so tests of the timer need no
        // seed.
        m_Controller->m_Chance = 100;
        // A breeze from the left: a new cloud hunts over the whole row.
        m_Level.m_Environment.m_Wind = 50.0f;
    }

    // Pieces on three columns from the first (those of columns 0 to 3 lie
    // within x 0 to 100): 7.5 % of the row.
    void PutThree(int32_t first = 2)
    {
        // By default this fills columns 2, 3 and 4. One piece is 2.5 % of the 40 cells, and three
        // are also the fewest that bring a cloud.
        for (int32_t column = first; column < first + 3; ++column)
            Put(column);
    }

    // Null until StartWide has run. The test of LoadProperties does without it, as it uses static
    // members only.
    std::unique_ptr<Controller> m_Controller;
};

}

TEST_F(CloudController, ReadsItsConstantsAndTheLevelsSettings)
{
    StartWide();
    EXPECT_EQ(m_Controller->m_CreationTime, 1000);
    EXPECT_EQ(m_Controller->m_FillPercent, 5);
    EXPECT_EQ(CLightningCloud::s_TimeBeginDark, 100.0f);
    kelvo::CCampaign::CLevelInfo level;
    // In order: chance, darkening time in ms, shots, strike size and rings. The five values
    // differ, so a mix-up of two fields would show.
    level.m_FlashSettings = { 35, 1500, 3, 4, 2 };
    // Only the chance lands in the controller. The other four go to static members and so hold for
    // the clouds of any controller.
    m_Controller->StartLevel(level);
    EXPECT_EQ(m_Controller->m_Chance, 35);
    EXPECT_EQ(CLightningCloud::s_DarkTime, 1500.0f);
    EXPECT_EQ(CLightningCloud::s_ShotCount, 3);
    EXPECT_EQ(CLightningCloud::s_StrikeSize, 4);
    EXPECT_EQ(CLightningCloud::s_StrikeRings, 2);
}

TEST_F(CloudController, ACloudIsDueOnceTheCreationTimeHasRunAndTheTimerStartsAgain)
{
    StartWide();
    PutThree();
    m_Controller->Update(999.0f, false);
    EXPECT_TRUE(m_Controller->m_Clouds.empty());
    EXPECT_EQ(m_Controller->m_Time, 999.0f);
    // 999 + 1 reaches the creation time exactly, which is enough: a cloud is due at 1000 ms, not
    // only past it.
    m_Controller->Update(1.0f, false);
    EXPECT_EQ(m_Controller->m_Clouds.size(), 1u);
    EXPECT_EQ(m_Controller->m_Time, 0.0f);
    // While a cloud is there no other comes, forced or not.
    m_Controller->ForceOneCloud();
    // The timer runs and restarts even though the cloud in place blocks a new one. The forced
    // cloud is not lost: its flag waits for a later due time.
    m_Controller->Update(1000.0f, false);
    EXPECT_EQ(m_Controller->m_Clouds.size(), 1u);
    EXPECT_TRUE(m_Controller->m_ForceOneCloud);
    EXPECT_EQ(m_Controller->m_Time, 0.0f);
    // Paused, the timer stands.
    m_Controller->m_Clouds.clear();
    m_Controller->Update(5000.0f, true);
    EXPECT_EQ(m_Controller->m_Time, 0.0f);
    EXPECT_TRUE(m_Controller->m_Clouds.empty());
}

TEST_F(CloudController, TheChanceTheFillAndTheLevelsSettingsDecide)
{
    struct Case {
        char const* m_Name;
        int32_t m_Chance;
        bool m_Forced;
        int32_t m_FillPercent;
        int32_t m_Shots;
        bool m_Comes;
    } const cases[] = {
        { "certain", 100, false, 7, 2, true },
        { "never", 0, false, 7, 2, false },
        { "never but forced", 0, true, 7, 2, true },
        { "grids just too empty", 100, false, 8, 2, false },
        { "forced, grids too empty", 0, true, 8, 2, false },
        { "no shots", 100, true, 7, 0, false },
    };
    StartWide();
    for (Case const& c : cases) {
        // A cloud left from the case before would block the next one, whatever the settings of
        // that case.
        m_Controller->m_Clouds.clear();
        PutThree(); // 3 of 40 cells: 7.5 %
        m_Controller->m_Chance = c.m_Chance;
        // The fill of 7.5 % lies between the two limits used: 7 lets a cloud come, 8 does not,
        // even when one is forced.
        m_Controller->m_FillPercent = c.m_FillPercent;
        m_Controller->m_ForceOneCloud = c.m_Forced;
        CLightningCloud::s_ShotCount = c.m_Shots;
        m_Controller->Update(1000.0f, false);
        EXPECT_EQ(m_Controller->m_Clouds.size(), c.m_Comes ? 1u : 0u) << c.m_Name;
        // The timer restarts whether or not a cloud came, so a refused cloud is tried again only
        // after another full second.
        EXPECT_EQ(m_Controller->m_Time, 0.0f) << c.m_Name;
        // The flag goes only with a creation tried.
        bool const tried = c.m_Comes;
        // "never but forced" uses the flag up, while "forced, grids too empty" and "no shots" stop
        // before a creation and leave it set.
        EXPECT_EQ(m_Controller->m_ForceOneCloud, c.m_Forced && !tried) << c.m_Name;
        ClearPieces();
    }
}

TEST_F(CloudController, ACloudComesOnlyOverThreePiecesOfItsHuntingBox)
{
    struct Case {
        char const* m_Name;
        float m_Wind;
        int32_t m_FirstColumn; // of three pieces side by side
        bool m_Comes;
    } const cases[] = {
        { "calm, pieces in the first 100 pixels", 0.0f, 0, true },
        { "calm, pieces beyond", 0.0f, 8, false },
        { "from the left", 80.0f, 8, true },
        { "from the right", -80.0f, 8, true },
        { "from the right, far left pieces", -80.0f, 0, true },
    };
    StartWide();
    for (Case const& c : cases) {
        m_Controller->m_Clouds.clear();
        m_Level.m_Environment.m_Wind = c.m_Wind;
        PutThree(c.m_FirstColumn);
        kelvo::SeedRandom(7);
        // Called directly, so neither timer, chance nor fill plays a part: only the wind and the
        // place of the pieces decide.
        m_Controller->CreateCloud(0);
        ASSERT_EQ(m_Controller->m_Clouds.size(), c.m_Comes ? 1u : 0u) << c.m_Name;
        if (c.m_Comes) {
            CLightningCloud const& cloud = m_Controller->m_Clouds.front();
            // A cloud starts on the side the wind blows from: at -40, its own width outside the
            // left edge, or at 877 on the right. In a calm it stands at 0.
            float const expectedX = c.m_Wind > 0.0f ? -40.0f : c.m_Wind < 0.0f ? 877.0f : 0.0f;
            EXPECT_EQ(cloud.m_Pos.m_X, expectedX) << c.m_Name;
            EXPECT_GE(cloud.m_Pos.m_Y, 100.0f) << c.m_Name;
            // The upper end of the range is not included: 100 to 110 gives tops from 100 to 109.
            EXPECT_LT(cloud.m_Pos.m_Y, 110.0f) << c.m_Name;
            EXPECT_EQ(cloud.m_Score, 70) << c.m_Name;
            // Between 0.75 and 1.245 times the wind.
            float const factor = c.m_Wind != 0.0f ? cloud.m_Speed.m_X / c.m_Wind : 1.0f;
            EXPECT_GE(factor, 0.75f) << c.m_Name;
            EXPECT_LE(factor, 1.245f) << c.m_Name;
            EXPECT_EQ(cloud.m_Speed.m_X == 0.0f, c.m_Wind == 0.0f) << c.m_Name;
        }
        ClearPieces();
    }
    // Two pieces are too few for any wind.
    m_Controller->m_Clouds.clear();
    // The wind of -80 from the last case still blows, under which three pieces at either end of
    // the row were enough.
    Put(2);
    Put(4);
    m_Controller->CreateCloud(0);
    EXPECT_TRUE(m_Controller->m_Clouds.empty());
}

TEST_F(CloudController, KindsOutsideTheTableOrWithoutPicturesAndDisabledControllersMakeNothing)
{
    StartWide();
    PutThree();
    // Becomes row 1 of the table, so of the kinds tried below -1 and 2 lie outside it and 1 is
    // listed but has no pictures.
    Controller::s_CloudInfos.push_back({ "MISSING", 0, 10, 5 });
    uint32_t const seed = 99;
    kelvo::SeedRandom(seed);
    testing::internal::CaptureStdout();
    for (int32_t kind : { -1, 2, 1 })
        m_Controller->CreateCloud(kind);
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_Controller->m_Clouds.empty());
    EXPECT_NE(printed.find("MISSING"), std::string::npos);
    // No draw was made for them.
    int32_t const next = kelvo::Rand();
    kelvo::SeedRandom(seed);
    EXPECT_EQ(kelvo::Rand(), next);
    m_Controller->m_Disable = true;
    // Kind 0 with three pieces and this wind would bring a cloud, so the flag alone holds it back.
    m_Controller->CreateCloud(0);
    EXPECT_TRUE(m_Controller->m_Clouds.empty());
}

TEST_F(CloudController, ARowWhoseTopRangeIsEmptyPutsTheCloudAtItsLowEnd)
{
    StartWide();
    PutThree();
    // The first range has no width, the second runs backwards. Both must give the low end, 120,
    // instead of failing in the draw.
    for (auto const& [miny, maxy] : { std::pair{ 120, 120 }, std::pair{ 120, 80 } }) {
        Controller::s_CloudInfos = { { "CLOUD", miny, maxy, 70 } };
        m_Controller->m_Clouds.clear();
        m_Controller->CreateCloud(0);
        ASSERT_EQ(m_Controller->m_Clouds.size(), 1u) << maxy;
        EXPECT_EQ(m_Controller->m_Clouds.front().m_Pos.m_Y, 120.0f) << maxy;
    }
    EXPECT_EQ(kelvo::RandRange(5, 5), 5);
    // The width of this range, 4,000,000,000, is more than a signed 32-bit integer holds. The
    // result must still not fall below the low end.
    EXPECT_EQ(kelvo::RandRange(-2000000000, 2000000000) >= -2000000000, true);
}

TEST_F(CloudController, WithoutACreationTimeNoCloudComesAndThatIsReportedOnce)
{
    StartWide();
    PutThree();
    m_Controller->m_CreationTime = 0;
    // Even a forced cloud does not come when the creation time is 0.
    m_Controller->ForceOneCloud();
    testing::internal::CaptureStdout();
    m_Controller->Update(1000.0f, false);
    m_Controller->Update(1000.0f, false);
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_Controller->m_Clouds.empty());
    EXPECT_NE(printed.find("creation_time"), std::string::npos);
    // The first line break is also the last character, so exactly one line was printed in two
    // updates. An empty text would pass as well, since npos equals 0 - 1, hence the check before
    // this one.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
}

TEST_F(CloudController, TheKindsAreReadInRowOrderAndAppended)
{
    kelvo::CXmlDataReader reader;
    CLightningCloud::DeclareProperties(reader);
    reader.LoadText("<data><lightning_cloud image=\"A\" miny=\"1\" maxy=\"9\" score=\"30\"/>"
                    "<lightning_cloud image=\"B\" miny=\"x\"/></data>",
        "animals.xml");
    Controller::LoadProperties(reader, nullptr);
    // The second call adds its two rows behind the first two, which makes 4 with B again at index
    // 3. The count needs a table that is empty when the test starts.
    Controller::LoadProperties(reader, nullptr);
    ASSERT_EQ(Controller::s_CloudInfos.size(), 4u);
    EXPECT_EQ(Controller::s_CloudInfos[0].image, "A");
    EXPECT_EQ(Controller::s_CloudInfos[0].maxy, 9);
    EXPECT_EQ(Controller::s_CloudInfos[0].score, 30);
    EXPECT_EQ(Controller::s_CloudInfos[1].image, "B");
    // A value that is no number, here "x", reads as 0 and does not cost the row.
    EXPECT_EQ(Controller::s_CloudInfos[1].miny, 0);
    EXPECT_EQ(Controller::s_CloudInfos[3].image, "B");
}

TEST_F(CloudController, SavedCloudsComeBackInOrderWithTheirGlowRestartedAndTheirStrikesGone)
{
    StartWide();
    Controller& saved = *m_Controller;
    saved.m_Clouds.push_back(MakeCloud(300.0f, -50.0f));
    saved.m_Clouds.push_back(DarkCloud(500.0f, 60.0f));
    saved.m_Clouds.back().m_Target = Engine::Vector2(520.5f, 310.25f);
    saved.m_Clouds.back().m_LeftShootCount = 1;
    saved.m_Clouds.back().m_EventCalled = true;
    saved.m_Clouds.back().m_Effect->m_Time = 123.0f;
    saved.m_Clouds.back().m_StrikeEffects.push_back(std::make_shared<kelvo::level_effects::CLevelEffect>());
    saved.m_Time = 456.5f;
    saved.m_ForceOneCloud = true;
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Root / "game.sav", [&] { return saved.Save(); }, row);
    // The controller's row refers to its clouds by their row indices in the file, in list order.
    EXPECT_NE(text.find("lightning_clouds=\"0 1  \""), std::string::npos) << text;

    // These settings are in no saved row, so a chance of 20 and a darkening time of 300 after the
    // load can come only from the level.
    kelvo::CCampaign::m_Levels[0].m_FlashSettings = { 20, 300, 4, 5, 1 };
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    Controller loaded(m_Level.m_GridContainer);
    loaded.Load(row);
    ASSERT_EQ(loaded.m_Clouds.size(), 2u);
    EXPECT_EQ(loaded.m_Time, 456.5f);
    EXPECT_TRUE(loaded.m_ForceOneCloud);
    EXPECT_FALSE(loaded.m_Disable);
    // The settings are the current level's.
    EXPECT_EQ(loaded.m_Chance, 20);
    EXPECT_EQ(CLightningCloud::s_DarkTime, 300.0f);
    CLightningCloud const& first = loaded.m_Clouds.front();
    CLightningCloud const& second = loaded.m_Clouds.back();
    EXPECT_EQ(first.m_State, CLightningCloud::Approaching);
    EXPECT_EQ(first.m_Speed.m_X, -50.0f);
    EXPECT_EQ(second.m_State, CLightningCloud::Hunting);
    EXPECT_EQ(second.m_Pos, Engine::Vector2(500.0f, 100.0f));
    EXPECT_EQ(second.m_Target, Engine::Vector2(520.5f, 310.25f));
    EXPECT_EQ(second.m_LeftShootCount, 1);
    EXPECT_TRUE(second.m_EventCalled);
    EXPECT_EQ(second.m_Image.m_Id, "CLOUD");
    EXPECT_EQ(second.m_Effect->m_Time, 0.0f);
    EXPECT_TRUE(second.m_StrikeEffects.empty());
    // A pointer cannot come from the file: loading has to link each cloud to the grids of the new
    // controller.
    EXPECT_EQ(second.m_GridContainer, &m_Level.m_GridContainer);
    EXPECT_EQ(second.m_DarkImage.m_Alpha, 255);
}

TEST_F(CloudController, ASaveKeepsSixteenCloudsAndBadRowsAreLeftOutOrMadeToLeave)
{
    StartWide();
    for (int i = 0; i < 20; ++i)
        m_Controller->m_Clouds.push_back(MakeCloud(100.0f + static_cast<float>(i), -10.0f));
    int32_t row = -1;
    std::string text = SaveToText(
        m_Root / "game.sav", [&] { return m_Controller->Save(); }, row);
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    EXPECT_EQ(kelvo::save::g_Reader->GetRowCount("lightning_cloud"), 16);

    // Row 0 in a state of its own, row 1 of a kind without pictures, row 2
    // far off the screen; the controller names rows 0, 1, 2 and 3 once more
    // than sixteen times over.
    text = ReplaceOnce(text, "state=\"0\"", "state=\"9\"");
    text = ReplaceOnce(text, "image=\"CLOUD\"", "image=\"CLOUD\"");
    // Searching from one past the first hit finds the image of row 1. The 13 characters replaced
    // are the whole attribute, quotes included.
    size_t const second = text.find("image=\"CLOUD\"", text.find("image=\"CLOUD\"") + 1);
    text.replace(second, 13, "image=\"GONE\"");
    size_t const third = text.find("pos=\"", text.find("image=\"GONE\""));
    // The old coordinates stay behind the inserted number, so 1e30 is read as x.
    text.replace(third, 5, "pos=\"1e30 ");
    std::string names;
    // Gives "0 1 2 3" four times and a 17th name, 0, which is one over the limit.
    for (int i = 0; i < 17; ++i)
        names += std::to_string(i % 4) + " ";
    size_t const list = text.find("lightning_clouds=\"");
    // The attribute's name, equals sign and opening quote take 18 characters, so the search for
    // the closing quote starts behind them.
    text.replace(list, text.find('"', list + 18) - list + 1, "lightning_clouds=\"" + names + " \"");
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    Controller loaded(m_Level.m_GridContainer);
    testing::internal::CaptureStdout();
    loaded.Load(row);
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("GONE"), std::string::npos) << printed;
    EXPECT_NE(printed.find("outside"), std::string::npos) << printed;
    EXPECT_NE(printed.find("17"), std::string::npos) << printed;
    // Of the sixteen kept names, rows 1 and 2 (four times each) are left out.
    ASSERT_EQ(loaded.m_Clouds.size(), 8u);
    CLightningCloud const& restless = loaded.m_Clouds.front();
    // An unknown state does not cost the cloud its place: it is loaded as leaving and turning
    // light.
    EXPECT_EQ(restless.m_State, CLightningCloud::Leaving);
    EXPECT_TRUE(restless.m_IsLightning);
    // A row index the file lacks gives a cloud without a picture, left out too.
    kelvo::save::g_Reader->LoadText(
        "<data><lightning_cloud_controller lightning_clouds=\"5 \" time=\"1e38\"/></data>", "game.sav");
    // This controller still holds eight clouds, so the empty list below also shows that loading
    // replaces them. The huge saved time becomes 0.
    loaded.Load(0);
    EXPECT_TRUE(loaded.m_Clouds.empty());
    EXPECT_EQ(loaded.m_Time, 0.0f);
}
