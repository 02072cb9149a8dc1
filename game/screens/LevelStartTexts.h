#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class CPlay;
class CStandardDialog;

// The help windows and the campaign's story texts that a level start shows,
// each at most once per game: the bits of the player data's flag word that
// mark them as shown, and the choice of what a start shows.
namespace level_start_texts {

    enum ShownFlag : uint32_t {
        SHOWN_FIRST_HELP = 0x2,
        SHOWN_BONUS_DESCRIPTION = 0x4,
        SHOWN_START_GAME = 0x80,
        SHOWN_LAST_LEVEL = 0x100,
        SHOWN_SECOND_HELP = 0x200,
        SHOWN_HALF_CAMPAIGN = 0x400,
    };
    // Every text of a level start.
    constexpr uint32_t kAllShown = SHOWN_FIRST_HELP | SHOWN_BONUS_DESCRIPTION | SHOWN_START_GAME | SHOWN_LAST_LEVEL
        | SHOWN_SECOND_HELP | SHOWN_HALF_CAMPAIGN;

    // Won levels in a row after which the next start praises the player.
    constexpr int32_t kGoodPlayingRun = 4;
    // Story numbers of the texts that have story settings.
    constexpr int32_t kBonusDescriptionStory = 139;
    constexpr int32_t kGoodPlayingStory = 154;

    // What a level start knows when it chooses its texts.
    struct Situation {
        // The play screen runs the tutorial: it shows nothing.
        bool m_TutorialScreen = false;
        // The game began with the tutorial: no help window.
        bool m_TutorialPending = false;
        bool m_ShowHints = false;
        // The level's number (from 1) and the number of campaign levels.
        int32_t m_Level = 0;
        int32_t m_LevelCount = 0;
        // The level's index and the index the game began with.
        int32_t m_LevelIndex = 0;
        int32_t m_StartLevelIndex = 0;
        bool m_Bonus = false;
    };

    // One thing to show, in order.
    struct Text {
        // 1 or 2: the help window on that page; 0: the dialog named below.
        int32_t m_HelpPage = 0;
        std::string m_Dialog;
        // The story settings to apply; -1 for none.
        int32_t m_Story = -1;
    };

    // Chooses the texts of a level start and marks them in the flag word; a
    // help window that the profile's hint switch keeps closed is marked all
    // the same. "good_playing" sets the run of won levels back to 0. The
    // stories of "start_game" and "good_playing" take a draw of the game's
    // generator each.
    std::vector<Text> Choose(Situation const& situation, uint32_t& flags, int32_t& winRun);

    // Hands the dialog the story settings of the number: its voices when
    // "sound_on" of "story_effect" is not 0, its text speeds when
    // "text_appear_on" is not 0; a missing constant leaves the dialog plain.
    void ApplyStorySettings(CStandardDialog& dialog, int32_t story);

    // The texts of the play screen's level start, shown one after the other
    // while the screen is held: the help window (which holds the screen
    // itself) and the story dialogs, modal through the screen. Nothing on the
    // tutorial screen.
    void Show(CPlay& play);

}

}
