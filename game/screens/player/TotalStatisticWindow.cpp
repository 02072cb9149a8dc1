/*
 * Takes a snapshot of the current profile's campaign totals and paints it at positions read from
 * the constants. ReadConstants has to fill the shared s_Settings before a window is made, because
 * the constructor looks up the font by the name stored there. The constructor copies the numbers
 * into members and Draw formats those copies, so a profile or record table that changes later does
 * not alter an open window. Releasing "ok" ends the dialog with kContinue.
 */
#include "game/screens/player/TotalStatisticWindow.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/StringHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/Conversions.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/RecordTable.h"

namespace kelvo {

TotalStatisticWindowSettings CTotalStatisticWindow::s_Settings;

namespace {

    // The medal kinds of the profile's level records: 0 fish, 1 star, 2 sun.
    constexpr int32_t kFishRecord = 0;
    constexpr int32_t kStarRecord = 1;
    constexpr int32_t kSunRecord = 2;

    // The pictures are made in the constructor's initialiser list, so the flag has to be set on a
    // finished image that can be returned by value.
    CImage CentredImage(char const* id)
    {
        CImage image(id);
        image.AddFlags(CImage::CENTER_POS);
        return image;
    }

}

void CTotalStatisticWindow::ReadConstants(CConstants::Group const& values)
{
    TotalStatisticWindowSettings& s = s_Settings;
    ReadGroupValue(values, "total_score_pos", s.m_TotalScorePos);
    ReadGroupValue(values, "best_score_pos", s.m_BestScorePos);
    ReadGroupValue(values, "inserted_pos", s.m_InsertedPos);
    ReadGroupValue(values, "destroyed_score_pos", s.m_DestroyedScorePos);
    ReadGroupValue(values, "time_pos", s.m_TimePos);
    ReadGroupValue(values, "pearls_pos", s.m_PearlsPos);
    ReadGroupValue(values, "birds_pos", s.m_BirdsPos);
    ReadGroupValue(values, "animals_pos", s.m_AnimalsPos);
    ReadGroupValue(values, "bonus_levels_pos", s.m_BonusLevelsPos);
    ReadGroupValue(values, "max_combo_pos", s.m_MaxComboPos);
    // The keys count from 1 while the arrays count from 0: i = 0 reads "medal1_pos" and
    // "medal1_text_pos", which belong to the fish, i = 1 the sun and i = 2 the star.
    for (int i = 0; i < 3; ++i) {
        ReadGroupValue(values, ("medal" + std::to_string(i + 1) + "_pos").c_str(), s.m_MedalPos[i]);
        ReadGroupValue(values, ("medal" + std::to_string(i + 1) + "_text_pos").c_str(), s.m_MedalTextPos[i]);
    }
    ReadGroupValue(values, "font", s.m_Font);
}

CTotalStatisticWindow::CTotalStatisticWindow()
    : CMyWindow(kDialogId, "total_statistics_window", true)
    , m_MedalImages{ CentredImage("IMAGE_GUI_MEDALS_FISH"), CentredImage("IMAGE_GUI_MEDALS_SUN"),
        CentredImage("IMAGE_GUI_MEDALS_STAR") }
    , m_Font(FindFontResource(s_Settings.m_Font))
{
    AddDialogButton(m_OkButton, "ok");
    std::vector<CRecordTable::CRecord> const& local = CRecordTable::Instance().m_Local;
    // The first local record is taken as the best one, which relies on the table being kept with
    // the highest score in front. An empty table gives 0.
    m_BestScore = local.empty() ? 0 : local.front().m_Score;
    // One location is left out of the total, and the clamp covers an empty campaign: 9 locations
    // give 8, none gives 0 instead of -1.
    m_BonusLevelsInAll = std::max(static_cast<int32_t>(CCampaign::m_Locations.size()) - 1, 0);
    CProfile const* profile = CPlayerInfo::GetProfile();
    // Without a profile the remaining members keep the zeros of their declarations, so the window
    // still opens and shows 0 or "0/0"-style values beside the best score.
    if (!profile)
        return;
    m_TotalScore = profile->GetTotalScore();
    m_Inserted = profile->m_CountInsertedElements;
    m_Destroyed = profile->m_CountDestroyedElements;
    m_PlayTime = static_cast<int32_t>(profile->m_PlayTime);
    m_Pearls = profile->m_CountPearls;
    m_BirdsHit = profile->m_CountBirds;
    m_BirdsSeen = profile->m_TotalCountBirds;
    m_AnimalsFreed = profile->m_CountFreeAnimals;
    m_AnimalsInAll = profile->m_TotalCountAnimals;
    m_BonusLevelsCompleted = static_cast<int32_t>(profile->m_CompletedBonusLevels.size());
    m_MaxCombo = profile->m_MaxCombo;
    // Each picture stands by the count of its own medal.
    m_MedalCounts[MEDAL_FISH] = profile->CountMedals(kFishRecord);
    m_MedalCounts[MEDAL_SUN] = profile->CountMedals(kSunRecord);
    m_MedalCounts[MEDAL_STAR] = profile->CountMedals(kStarRecord);
}

CTotalStatisticWindow::~CTotalStatisticWindow() = default;

void CTotalStatisticWindow::Draw(Engine::Graphics* g)
{
    // The font and colour set below are undone by PopState, so they do not leak into whatever is
    // drawn next.
    g->PushState();
    CMyWindow::Draw(g);
    TotalStatisticWindowSettings const& s = s_Settings;
    g->SetColor(Engine::Color(255, 255, 255, 255));
    g->SetFont(m_Font);
    // Puts the text left of the point by its whole width, or by half of it when centred. At x =
    // 400 a text 51 wide starts at 349, or at 375 when centred, since 51 / 2 is cut to 25. Without
    // a font no text is drawn, but the medal pictures still are.
    auto const draw = [&](std::string const& text, Engine::Vector2 const& pos, bool centred) {
        if (!m_Font)
            return;
        int const width = m_Font->StringWidth(text);
        float const x = pos.m_X - static_cast<float>(centred ? width / 2 : width);
        g->DrawString(text, static_cast<int>(x), static_cast<int>(pos.m_Y));
    };
    std::string text;
    FormatNumberGrouped(text, m_TotalScore, 3);
    draw(text, s.m_TotalScorePos, false);
    FormatNumberGrouped(text, m_BestScore, 3);
    draw(text, s.m_BestScorePos, false);
    draw(IntToString(m_Inserted), s.m_InsertedPos, false);
    draw(IntToString(m_Destroyed), s.m_DestroyedScorePos, false);
    draw(FormatPlayTime(static_cast<float>(m_PlayTime)), s.m_TimePos, false);
    draw(IntToString(m_Pearls), s.m_PearlsPos, false);
    draw(Engine::FormatString("%i/%i", m_BirdsHit, m_BirdsSeen), s.m_BirdsPos, false);
    draw(Engine::FormatString("%i/%i", m_AnimalsFreed, m_AnimalsInAll), s.m_AnimalsPos, false);
    draw(Engine::FormatString("%i/%i", m_BonusLevelsCompleted, m_BonusLevelsInAll), s.m_BonusLevelsPos, false);
    draw(IntToString(m_MaxCombo), s.m_MaxComboPos, false);
    // One index picks the picture, its position and its count, so m_MedalImages, the settings
    // arrays and m_MedalCounts must keep the order of the Medal enum.
    for (int i = 0; i < 3; ++i)
        m_MedalImages[i].Draw(*g, static_cast<int32_t>(s.m_MedalPos[i].m_X), static_cast<int32_t>(s.m_MedalPos[i].m_Y));
    for (int i = 0; i < 3; ++i)
        draw(IntToString(m_MedalCounts[i]), s.m_MedalTextPos[i], true);
    g->PopState();
}

void CTotalStatisticWindow::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    if (m_OkButton && id == m_OkButton->m_Id)
        Close(kContinue);
}

}
