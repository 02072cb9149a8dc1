#include "game/screens/LevelStartTexts.h"

#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/StandardDialog.h"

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
    if (soundOn != 0) {
        std::string voices;
        constants.GetString("story_sound_effect", "STORY_" + number, voices);
        dialog.ReadStorySoundEffect(voices);
    }
    if (textAppearOn != 0) {
        std::string speeds;
        constants.GetString("story_text_effect", "speed_text_" + number, speeds);
        dialog.ReadStoryTextEffect(speeds);
    }
}

}
