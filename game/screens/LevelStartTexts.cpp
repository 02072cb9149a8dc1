#include "game/screens/LevelStartTexts.h"

#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/StandardDialog.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/Play.h"

namespace kelvo::level_start_texts {

namespace {

    // Sets the bit and says whether it was clear.
    bool Claim(uint32_t& flags, uint32_t bit)
    {
        if (flags & bit)
            return false;
        flags |= bit;
        return true;
    }

    // The story of "start_game" is the constants file's choice. The game
    // still draws one of three stories first and drops it, so that its
    // sequence of draws stays the same whatever the file says.
    int32_t StartGameStory()
    {
        static_cast<void>(Rand());
        int32_t story = 0;
        CConstants::Instance().GetInt("test_story_effect", "text", story);
        return story;
    }

    // The help window holds and releases the play screen itself and closes
    // itself; it is waited for like the screen's other dialogs.
    void OpenHelp(CPlay& play, int32_t page)
    {
        CPlay::s_RunModal(new CHelpWindow(play.m_Game, page), CHelpWindow::kDialogId);
    }

    void ShowStory(CPlay& play, Text const& text)
    {
        auto* dialog = new CStandardDialog(text.m_Dialog, true);
        if (text.m_Story >= 0)
            ApplyStorySettings(*dialog, text.m_Story);
        // The bonus description holds the screen through its pause switch.
        bool const bonus = text.m_Story == kBonusDescriptionStory;
        if (bonus)
            play.SetPaused(true);
        play.ShowModal(dialog, -1);
        if (bonus)
            play.SetPaused(false);
        play.m_MenuRequested = false;
    }

}

std::vector<Text> Choose(Situation const& situation, uint32_t& flags, int32_t& winRun)
{
    std::vector<Text> texts;
    if (situation.m_TutorialScreen)
        return texts;
    if (!situation.m_TutorialPending) {
        int32_t page = 0;
        if (Claim(flags, SHOWN_FIRST_HELP))
            page = 1;
        else if (!(flags & SHOWN_SECOND_HELP) && situation.m_LevelIndex > situation.m_StartLevelIndex) {
            flags |= SHOWN_SECOND_HELP;
            page = 2;
        }
        if (page != 0 && situation.m_ShowHints)
            texts.push_back({ page, std::string(), -1 });
    }

    int32_t const level = situation.m_Level;
    int32_t const count = situation.m_LevelCount;
    if (level == count && Claim(flags, SHOWN_LAST_LEVEL))
        texts.push_back({ 0, "last_level", -1 });
    else if (level == count / 2 + 1 && Claim(flags, SHOWN_HALF_CAMPAIGN))
        texts.push_back({ 0, "half_campaign", -1 });
    else if (!(flags & SHOWN_START_GAME) && level == 1) {
        flags |= SHOWN_START_GAME;
        texts.push_back({ 0, "start_game", StartGameStory() });
    }

    if (situation.m_Bonus && Claim(flags, SHOWN_BONUS_DESCRIPTION)) {
        texts.push_back({ 0, "bonus_level_description", kBonusDescriptionStory });
    } else if (winRun >= kGoodPlayingRun) {
        winRun = 0;
        texts.push_back({ 0, "good_playing", kGoodPlayingStory + Rand() % 4 });
    }
    return texts;
}

void ApplyStorySettings(CStandardDialog& dialog, int32_t story)
{
    CConstants& constants = CConstants::Instance();
    int32_t soundOn = 0;
    int32_t textAppearOn = 0;
    constants.GetInt("story_effect", "sound_on", soundOn);
    constants.GetInt("story_effect", "text_appear_on", textAppearOn);
    std::string const number = std::to_string(story);
    // A story without its constant has no voices or speeds: an empty list
    // would name a voice file without a name.
    if (soundOn != 0) {
        std::string voices;
        constants.GetString("story_sound_effect", "STORY_" + number, voices);
        if (!voices.empty())
            dialog.ReadStorySoundEffect(voices);
    }
    if (textAppearOn != 0) {
        std::string speeds;
        constants.GetString("story_text_effect", "speed_text_" + number, speeds);
        if (!speeds.empty())
            dialog.ReadStoryTextEffect(speeds);
    }
}

void Show(CPlay& play)
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    Situation situation;
    situation.m_TutorialScreen = play.m_Tutorial;
    situation.m_TutorialPending = profile && profile->m_TutorialPending;
    situation.m_ShowHints = profile && profile->m_ShowHints;
    situation.m_Level = play.m_Level.GetNumber();
    situation.m_LevelCount = CCampaign::GetLevelCount();
    situation.m_LevelIndex = player.m_LevelNumber;
    situation.m_StartLevelIndex = player.m_StartLevel;
    situation.m_Bonus = play.m_Level.IsBonus();
    for (Text const& text : Choose(situation, player.m_Flags, player.m_ConsecutivelyWinCount)) {
        if (text.m_HelpPage != 0)
            OpenHelp(play, text.m_HelpPage - 1);
        else
            ShowStory(play, text);
    }
}

}
