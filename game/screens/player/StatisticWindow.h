#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/core/data/Constants.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/windows/HintControl.h"
#include "game/core/windows/MyWindow.h"

namespace Engine {
class Font;
class Image;
}

namespace kelvo {

class CMyDialogButton;

// The layout and pace of the statistics windows: the constants group
// "statistics_window", read once for all of them.
struct StatisticWindowSettings {
    Engine::Vector2 m_LevelScorePos;
    Engine::Vector2 m_ScorePos;
    Engine::Vector2 m_NewRecordPos;
    Engine::Vector2 m_TimePos;
    Engine::Vector2 m_TimeLeftPos;
    Engine::Vector2 m_AnimalsPos;
    Engine::Vector2 m_PearlsPos;
    Engine::Vector2 m_BonusPearlsPos;
    Engine::Vector2 m_BonusCompletePercentPos;
    Engine::Vector2 m_MaxComboPos;
    Engine::Vector2 m_FishPos;
    Engine::Vector2 m_MedalsPos1;
    Engine::Vector2 m_MedalsPos2;
    Engine::Vector2 m_CrownPos;
    float m_MedalsDelta = 0.0f;
    Engine::Color m_MedalsDarkColor{ 0, 0, 0, 0 };
    Engine::Color m_FishDarkColor{ 0, 0, 0, 0 };
    std::string m_Font;
    std::string m_NewRecordFont;
    int32_t m_ScoreSpeed = 0;
    // Pearls converted into score per second after the campaign's last level.
    int32_t m_PearlSpeed = 0;
    int32_t m_PearlScore = 0;
    int32_t m_PearlScoreDelta = 0;
    // The 1-based level from which the pearls gained are shown.
    int32_t m_PearlLevelFrom = 0;
    CLocalizedText m_NewRecord;
    // The caption's pulse in ms; below 1 the caption stands still.
    int32_t m_NewRecordPeriod = 0;
    int32_t m_NewRecordHeight = 0;
    int32_t m_PauseTime = 0;
    float m_TimeToScoreK = 0.0f;
    // Units of the bonus level's time left counted per second.
    int32_t m_TimeSpeed = 0;
};

// A picture that lights up: dark in its dark colour until its delay has
// passed, then brightening to white over its duration, when its animation
// starts and its sound plays. A dark colour of (0, 0, 0, 0) hides it.
class CLightUpImage {
public:
    CLightUpImage(CImage const& image, Engine::Color const& dark);

    // Lights the picture after delay + duration ms (at once with duration 0).
    void LightUp(float duration, float delay, int32_t soundId);
    // One step of elapsed ms.
    void Update(float elapsed);
    void Draw(Engine::Graphics& g);

    float m_Timer = 0.0f;
    // 0 while no light-up runs.
    float m_Duration = 0.0f;
    CImage m_Image;
    bool m_Lit = false;
    // -1 plays nothing.
    int32_t m_SoundId = -1;
    Engine::Color m_Color;
    Engine::Color m_DarkColor;
};

// What the level and the bonus-level statistics share: the wait before the
// count, the number font, the "ok" button, the game offered to the record
// table and the pulsing new-record caption it may earn.
class CStatisticWindowBase : public CMyWindow {
public:
    static constexpr int32_t kDialogId = 10;
    static constexpr int32_t kContinue = 1;

    static StatisticWindowSettings s_Settings;
    // The group reader of "statistics_window".
    static void ReadConstants(CConstants::Group const& values);

    ~CStatisticWindowBase() override;

    // Return presses an enabled "ok"; other keys do nothing.
    void KeyDown(int keyCode) override;

    CMyDialogButton* m_OkButton = nullptr;
    Engine::Font* m_Font = nullptr;
    // The new-record caption, made when the game enters the record table.
    std::unique_ptr<Engine::Image> m_Caption;
    int32_t m_LevelIndex = 0;
    // Counts down the wait before the count, in ms.
    int32_t m_Pause = 0;
    // Time since the window was made, in 10-ms steps.
    float m_Elapsed = 0.0f;
    // The end-of-count work has run.
    bool m_Finished = false;

protected:
    CStatisticWindowBase(std::string const& windowId, int32_t levelIndex);

    // Enters the finished game into the record table and saves it; makes the
    // caption when the game took a place. Returns the place, or -1.
    int32_t OfferGame();
    // The caption pulsing about the alpha base by the swing.
    void DrawCaption(Engine::Graphics& g, int32_t alphaBase, int32_t alphaSwing);
    // The text in the number font, white, centred on or ending at the point.
    void DrawCentred(Engine::Graphics& g, std::string const& text, Engine::Vector2 const& pos);
    void DrawRightAligned(Engine::Graphics& g, std::string const& text, Engine::Vector2 const& pos);
    bool IsLastLevel() const;
};

// The statistics of an ordinary level: after the pause the pearls left after
// the campaign's last level are counted into score, then the level's medals
// light up one after another (sun, star, fish, and the crown on the last
// level) and are written into the profile, and the game is offered to the
// record table. "ok" goes on (result 1), "replay" plays the level again after
// a question (result 2).
class CStatisticWindow : public CStatisticWindowBase {
public:
    static constexpr int32_t kReplay = 2;
    // The script ids of the medals, so that hint scripts can talk about them.
    enum MedalControl : int32_t { MEDAL_SUN = 18, MEDAL_STAR = 19, MEDAL_FISH = 20, MEDAL_CROWN = 21 };
    enum MedalSlot : size_t { SLOT_SUN = 0, SLOT_STAR = 1, SLOT_FISH = 2, SLOT_CROWN = 3 };

    // A medal of the row: its light-up, its hint control and where it is hit.
    class CMedalItem {
    public:
        CMedalItem(CImage const& image, int32_t controlId, Engine::Color const& dark, Engine::Vector2 const& origin);

        // Awards the medal: its hint is enabled, its light-up starts.
        void Award(float duration, float delay, int32_t soundId);
        bool Contains(int x, int y) const { return m_Rect.Contains(x, y); }

        CLightUpImage m_LightUp;
        bool m_Hovered = false;
        bool m_Awarded = false;
        std::shared_ptr<CHintControl> m_Hint;
        // Relative to the window.
        Engine::TRect<int32_t> m_Rect;
    };

    explicit CStatisticWindow(int32_t levelIndex);
    ~CStatisticWindow() override;

    void Update() override;
    void Draw(Engine::Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDownClicks(int x, int y, int clickCode) override;
    void ButtonRelease(int id) override;

    CMyDialogButton* m_ReplayButton = nullptr;
    // The level's score when the window was made.
    int32_t m_LevelScore = 0;
    float m_PearlCarry = 0.0f;
    int32_t m_NextPearlScore = 0;
    std::vector<CMedalItem> m_Medals;

private:
    // Asks "replay_after_end" and waits for the answer.
    int AskReplay();
    void ConvertPearls();
    // The medals, the profile and the record table once the count is done.
    void FinishCount();
};

// The statistics of a bonus level: after the pause the time left is counted
// into score, then the level's fish lights up when the level was won, and the
// game is offered to the record table. "ok" goes on (result 1).
class CBonusStatisticWindow : public CStatisticWindowBase {
public:
    // The count sound plays once per this many units of time counted.
    static constexpr int32_t kCountSoundUnits = 4000;

    CBonusStatisticWindow(bool won, int32_t timeLeft, int32_t levelIndex);
    ~CBonusStatisticWindow() override;

    void Update() override;
    void Draw(Engine::Graphics* g) override;
    void ButtonRelease(int id) override;

    // In ms.
    int32_t m_TimeLeft = 0;
    bool m_Won = false;
    std::shared_ptr<CLightUpImage> m_Fish;
    int32_t m_Counted = 0;
};

}
