// The campaign's totals as a recording drawing target sees them: every value
// at its place, the play time in minutes without limit, the best score of an
// empty record list, and each medal picture beside the count of its own medal.
#include "game/screens/player/TotalStatisticWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/graphics/Graphics.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/player/Profile.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/player/RecordsFixture.h"
#include "tests/game/screens/RecordingFont.h"

namespace {

using kelvo::CTotalStatisticWindow;

class TotalStatisticWindow : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // Digits grouped by a blank.
        kelvo::CStringTable::Instance().Load(
            m_Scratch.Write("properties/strings.xml", "<strings><string id=\"396\">space</string></strings>"));
        kelvo::CConstants::Group values;
        char const* const rows[] = { "total_score_pos", "best_score_pos", "inserted_pos", "destroyed_score_pos",
            "time_pos", "pearls_pos", "birds_pos", "animals_pos", "bonus_levels_pos", "max_combo_pos" };
        for (size_t i = 0; i < std::size(rows); ++i)
            values[rows[i]] = "490 " + std::to_string(100 + 30 * i);
        for (int i = 1; i <= 3; ++i) {
            values["medal" + std::to_string(i) + "_pos"] = std::to_string(100 * i) + " 470";
            values["medal" + std::to_string(i) + "_text_pos"] = std::to_string(100 * i) + " 516";
        }
        values["font"] = "FONT_SCORE";
        CTotalStatisticWindow::ReadConstants(values);
    }

    // The texts drawn, each with the point it was drawn at.
    std::map<std::string, Engine::Point> Texts(CTotalStatisticWindow& window)
    {
        RecordingImage target;
        RecordingFont font(target);
        window.m_Font = &font;
        Engine::Graphics g(&target);
        window.Draw(&g);
        window.m_Font = nullptr;
        std::map<std::string, Engine::Point> texts;
        for (RecordingImage::Call const& call : target.m_Calls) {
            if (call.m_Name.rfind("text:", 0) == 0)
                texts[call.m_Name.substr(5)] = Engine::Point(call.m_Destination.m_X, call.m_Destination.m_Y);
        }
        return texts;
    }
};

}

TEST_F(TotalStatisticWindow, EveryTotalStandsAtItsPlace)
{
    kelvo::CProfile& profile = AddCurrentProfile("Anna", false);
    profile.StartNewGame();
    profile.m_LevelInfos[0].m_Score = 1234567;
    profile.m_CountInsertedElements = 812;
    profile.m_CountDestroyedElements = 9;
    profile.m_PlayTime = 7507000.0f;
    profile.m_CountPearls = 33;
    profile.m_CountBirds = 4;
    profile.m_TotalCountBirds = 11;
    profile.m_CountFreeAnimals = 5;
    profile.m_TotalCountAnimals = 12;
    profile.m_CompletedBonusLevels = { 4 };
    profile.m_MaxCombo = 6;
    // One level with the fish, two with the star, three with the sun.
    auto const give
        = [&](int level, size_t medal) { profile.m_LevelInfos[static_cast<size_t>(level)].m_NoMedal[medal] = 0; };
    give(1, 0);
    give(2, 1);
    give(3, 1);
    give(4, 2);
    give(5, 2);
    give(6, 2);
    // The record list is empty: the best score is 0.
    kelvo::CRecordTable::Instance().m_Local.clear();

    CTotalStatisticWindow window;
    std::map<std::string, Engine::Point> const texts = Texts(window);
    // Right-aligned at x 490 with 8-pixel characters, one row every 30 pixels.
    std::map<std::string, Engine::Point> const expected = {
        { "1 234 567", Engine::Point(490 - 72, 100) },
        { "0", Engine::Point(490 - 8, 130) },
        { "812", Engine::Point(490 - 24, 160) },
        { "9", Engine::Point(490 - 8, 190) },
        { "125:07", Engine::Point(490 - 48, 220) },
        { "33", Engine::Point(490 - 16, 250) },
        { "4/11", Engine::Point(490 - 32, 280) },
        { "5/12", Engine::Point(490 - 32, 310) },
        { "1/2", Engine::Point(490 - 24, 340) },
        // The medal counts, centred: fish beside the fish, then the sun and the star.
        { "1", Engine::Point(100 - 4, 516) },
        { "3", Engine::Point(200 - 4, 516) },
        { "2", Engine::Point(300 - 4, 516) },
    };
    for (auto const& [text, point] : expected) {
        auto const found = texts.find(text);
        ASSERT_NE(found, texts.end()) << text;
        EXPECT_EQ(found->second.m_X, point.m_X) << text;
        EXPECT_EQ(found->second.m_Y, point.m_Y) << text;
    }
    EXPECT_EQ(window.m_MedalImages[CTotalStatisticWindow::MEDAL_SUN].m_Id, "IMAGE_GUI_MEDALS_SUN");
    EXPECT_EQ(window.m_MedalCounts[CTotalStatisticWindow::MEDAL_SUN], 3);
    EXPECT_EQ(window.m_MaxCombo, 6);
}

TEST_F(TotalStatisticWindow, ACampaignOfOneLocationHasNoBonusLevelsInAll)
{
    kelvo::CCampaign::m_Locations.resize(1);
    kelvo::CProfile& profile = AddCurrentProfile("Anna", false);
    profile.m_CompletedBonusLevels = { 4 };
    CTotalStatisticWindow window;
    EXPECT_EQ(window.m_BonusLevelsInAll, 0);
    std::map<std::string, Engine::Point> const texts = Texts(window);
    EXPECT_EQ(texts.count("1/0"), 1u);
    // The table's placeholders score 0 too.
    EXPECT_EQ(window.m_BestScore, 0);
    // The values are taken when the window is made.
    profile.m_MaxCombo = 99;
    EXPECT_EQ(Texts(window).count("99"), 0u);
    window.ButtonRelease(window.m_OkButton->m_Id);
    EXPECT_EQ(window.m_Result, CTotalStatisticWindow::kContinue);
}
