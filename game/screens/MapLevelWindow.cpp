// The map's pictures for the player's progress with the melting of completed
// locations, and the level window.
#include <cstdio>
#include <memory>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/LocationMeltEffect.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/screens/Map.h"

namespace kelvo {

namespace {

    // The string-table entries of the level window.
    constexpr int32_t kScoreCaption = 92;
    constexpr int32_t kPlayLabel = 110;
    constexpr int32_t kTitleFormat = 142;
    constexpr int32_t kReplayLabel = 395;

    // The trophy flag of a won last level.
    constexpr int32_t kCampaignWon = 1 << 16;
    // Serves both the numbers in the title and the key under which a melted location is
    // remembered, so the two agree on where a location begins.
    constexpr int32_t kLevelsPerLocation = 10;
    constexpr size_t kTitleLength = 1024;

    // The melt of a completed location's map picture, by the picture's melt kind;
    // null for a kind that melts nothing (the map has no plain fade kind).
    std::shared_ptr<CLocationMeltEffect> MakeMeltEffect(CMapConfig::CImageRecord const& record)
    {
        // The melt kind is read from the table, so a value outside the known range can turn up;
        // callers must expect null.
        if (record.m_Melt < CLocationMeltEffect::LINE || record.m_Melt > CLocationMeltEffect::PARTICLES)
            return nullptr;
        return MakeLocationMeltEffect(record.m_Melt, record.m_Image, record.m_Pos, 0, "scripts/effects/melt_map.lua");
    }

    // The title "location, level, name" from entry 142. An entry whose
    // conversions do not take two ints and a text is shown as it stands: it
    // cannot be formatted with these arguments safely.
    std::string FormatTitle(int32_t level, std::string const& name)
    {
        std::string const format = CStringTable::Instance().GetString(kTitleFormat);
        if (!FormatConversionsAre(format, "iis")) {
            // Holds the last text warned about: the title is rebuilt again and again, and the same
            // bad entry is reported once, while a different one is reported anew.
            static std::string s_Warned;
            if (s_Warned != format) {
                s_Warned = format;
                Engine::DebugPrint("String \"$%d\" (\"%s\") is not a format of two numbers and a text; it is shown "
                                   "as it stands\n",
                    kTitleFormat, format.c_str());
            }
            return format;
        }
        char title[kTitleLength];
        // The level is an index from 0: 27 gives location 27 / 10 + 1 = 3 and level 27 % 10 + 1 =
        // 8.
        int const length = std::snprintf(title, sizeof(title), format.c_str(), level / kLevelsPerLocation + 1,
            level % kLevelsPerLocation + 1, name.c_str());
        // snprintf returns the length the whole text needs, so 1024 or more means it was cut to
        // fit the buffer with its end mark; a negative result is a formatting error.
        if (length < 0 || static_cast<size_t>(length) >= sizeof(title))
            return "Level name is too large!";
        return title;
    }

}

// Gives the index of the furthest level reached, with levels below it counting as done. No profile
// gives 0, so nothing is done.
int32_t CMap::Progress() const
{
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    if (!profile)
        return 0;
    int32_t progress = profile->m_MaxLevel;
    // The last level has no successor to move on to, so winning it is told by the trophy flag.
    // With 20 levels, m_MaxLevel 19 gives 19 before the win and 20 after it, which makes "19 <
    // Progress()" hold for the last level too.
    if (progress == CCampaign::GetLevelCount() - 1 && (profile->m_TrophyFlags & kCampaignWon))
        ++progress;
    return progress;
}

// An m_LightDot other than -1 takes precedence over the player's level number. UpdateLevelWindow
// and DrawLevelWindow both ask here, so they speak of the same level.
int32_t CMap::ShownLevel() const
{
    return m_LightDot != -1 ? m_LightDot : CPlayerInfo::Instance().m_LevelNumber;
}

// Sorts the configured pictures by the player's progress: those in range go to the front or the
// animated list, and one whose range has just ended may start to melt. It changes the profile by
// recording the melted location.
void CMap::BuildMapImages()
{
    m_MapImages.clear();
    m_FrontImages.clear();
    CProfile* profile = CProfileManager::Instance().m_CurrentProfile;
    int32_t const progress = Progress();
    for (CMapConfig::CImageRecord const& record : s_Config.m_Images) {
        // Both ends are included: from_level 11 and to_level 20 are held as 10 and 19, so the
        // picture shows for progress 10 to 19.
        if (record.m_From <= progress && progress <= record.m_To) {
            if (record.m_Front)
                m_FrontImages.emplace_back(
                    record.m_Image, static_cast<int32_t>(record.m_Pos.m_X), static_cast<int32_t>(record.m_Pos.m_Y));
            else
                m_MapImages.emplace_back(record.m_Image, record.m_Pos, record.m_Anim, record.m_Move);
            continue;
        }
        // A picture whose range ended with the last level won belongs to the
        // location just completed: the first such picture of a location melts,
        // once per profile.
        if (record.m_To != progress - 1 || m_NewGame || !profile)
            continue;
        // At progress 20 a picture ending at 19 has key 19 / 10 = 1. The insertion fails for a key
        // already present, which skips further pictures of that location and later visits by this
        // profile.
        if (!profile->m_MeltedLocations.insert(record.m_To / kLevelsPerLocation).second)
            continue;
        if (std::shared_ptr<CLocationMeltEffect> effect = MakeMeltEffect(record))
            m_MeltEffects.push_back(std::move(effect));
    }
    // Played after the loop, so several melting pictures share one sound.
    if (!m_MeltEffects.empty())
        PlaySoundResource("SOUND_MELT");
}

// Prepares the title, caption, button label, medals and fish colour that DrawLevelWindow uses
// without working them out again. It has to run again when the shown level or the progress
// changes.
void CMap::UpdateLevelWindow()
{
    CStringTable const& strings = CStringTable::Instance();
    int32_t const shown = ShownLevel();
    CCampaign::CLevelInfo const* level = CCampaign::GetLevelInfo(shown);
    if (level) {
        m_Title = FormatTitle(shown, level->m_Name.GetResolved());
        m_ScoreCaption = strings.GetString(kScoreCaption) + " ";
    } else {
        m_Title = "Error: level is missing!";
    }
    if (m_PlayButton) {
        // The label goes by the player's level number, not by ShownLevel: with progress 12, level
        // 5 offers a replay and level 12 a first play.
        bool const replay = CPlayerInfo::Instance().m_LevelNumber < Progress();
        m_PlayButton->m_Label = strings.GetString(replay ? kReplayLabel : kPlayLabel);
    }
    if (!level)
        return;
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    if (level->m_IsBonus) {
        // s_MedalColors is indexed alongside m_Medals, so it needs at least as many entries.
        for (size_t medal = 0; medal < m_Medals.size(); ++medal) {
            m_Medals[medal].SetAlpha(0);
            s_MedalColors[medal] = Engine::Color(0, 0, 0, 0);
        }
        // Numbers 5, 15 and 25 give pictures 01, 02 and 03; the format pads to two digits.
        m_Fish.SetImageId(Engine::FormatString("IMAGE_GUI_FISH_%.2i", (level->m_Number - 5) / 10 + 1));
        // Completed bonus levels are looked up by index, one less than the number: level 15 is
        // looked up as 14.
        bool const completed = profile && profile->m_CompletedBonusLevels.count(level->m_Number - 1) != 0;
        s_FishColor = completed ? Engine::Color::White : s_Config.m_FishDarkColor;
        return;
    }
    // An ordinary level hides the fish by a colour of alpha 0, undoing what a bonus level shown
    // earlier may have left.
    s_FishColor = Engine::Color(0, 0, 0, 0);
    int32_t const medals = profile ? profile->GetLevelMedalFlags(shown) : 0;
    for (size_t medal = 0; medal < m_Medals.size(); ++medal) {
        m_Medals[medal].SetAlpha(255);
        // Bit n stands for medal n: flags of 5 light medals 0 and 2. Without a profile the flags
        // are 0 and the medals stay dark.
        if (medals & (1 << medal)) {
            s_MedalColors[medal] = Engine::Color::White;
            m_Medals[medal].RemoveFlags(CImage::STOP_ANIMATION);
        } else {
            s_MedalColors[medal] = s_Config.m_MedalDarkColor;
            m_Medals[medal].AddFlags(CImage::STOP_ANIMATION);
        }
    }
}

// Draws what UpdateLevelWindow prepared. A level not yet done gets its title alone; without a font
// the texts are left out but the medals and fish are still drawn.
void CMap::DrawLevelWindow(Engine::Graphics& g)
{
    int32_t const shown = ShownLevel();
    bool const done = shown < Progress();
    if (Engine::Font* font = FindButtonFont()) {
        g.SetColor(s_Config.m_TextColor);
        g.SetFont(font);
        g.DrawString(m_Title, static_cast<int32_t>(s_Config.m_TextLevelNumberPos.m_X),
            static_cast<int32_t>(s_Config.m_TextLevelNumberPos.m_Y));
        if (done) {
            int32_t const x = static_cast<int32_t>(s_Config.m_TextLevelScorePos.m_X);
            int32_t const y = static_cast<int32_t>(s_Config.m_TextLevelScorePos.m_Y);
            g.DrawString(m_ScoreCaption, x, y);
            CProfile* profile = CProfileManager::Instance().m_CurrentProfile;
            // Without a record for the level the caption stands alone.
            if (CProfile::CProfileLevelInfo const* info = profile ? profile->GetLevelInfo(shown) : nullptr) {
                std::string score;
                FormatNumberGrouped(score, info->m_Score, 3);
                // The score starts where the caption ends; the gap between them is the space
                // UpdateLevelWindow added to the caption.
                g.DrawString(score, x + font->StringWidth(m_ScoreCaption), y);
            }
        }
    }
    if (!done)
        return;
    // An invisible colour hides the medals of a bonus level and the picture of
    // an ordinary one.
    g.PushState();
    // Tinting makes the current colour act on the images, which is what lets the medal and fish
    // colours darken or hide them.
    g.SetTintImages(true);
    for (size_t medal = 0; medal < m_Medals.size(); ++medal) {
        g.SetColor(s_MedalColors[medal]);
        m_Medals[medal].DrawAtPos(g);
    }
    g.SetColor(s_FishColor);
    m_Fish.DrawAtPos(g);
    g.PopState();
}

}
