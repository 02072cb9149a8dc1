#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/data/Constants.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/MyWindow.h"

namespace Engine {
class Font;
}

namespace kelvo {

class CMyDialogButton;

// Where the total statistics window draws its values: the constants group
// "total_statistics_window", read once.
struct TotalStatisticWindowSettings {
    Engine::Vector2 m_TotalScorePos;
    Engine::Vector2 m_BestScorePos;
    Engine::Vector2 m_InsertedPos;
    Engine::Vector2 m_DestroyedScorePos;
    Engine::Vector2 m_TimePos;
    Engine::Vector2 m_PearlsPos;
    Engine::Vector2 m_BirdsPos;
    Engine::Vector2 m_AnimalsPos;
    Engine::Vector2 m_BonusLevelsPos;
    Engine::Vector2 m_MaxComboPos;
    // The fish, sun and star pictures, and the counts beside them.
    Engine::Vector2 m_MedalPos[3];
    Engine::Vector2 m_MedalTextPos[3];
    std::string m_Font;
};

// The sum of the whole campaign for the current profile, shown after its last
// level: score, the best score of the record table, elements, play time,
// pearls, birds, animals, bonus levels, longest combo, and beside the fish,
// sun and star pictures how many levels earned each. The values are taken
// when the window is made. "ok" closes it with 1.
class CTotalStatisticWindow : public CMyWindow {
public:
    static constexpr int32_t kDialogId = 10;
    static constexpr int32_t kContinue = 1;
    enum Medal : size_t { MEDAL_FISH = 0, MEDAL_SUN = 1, MEDAL_STAR = 2 };

    static TotalStatisticWindowSettings s_Settings;
    // The group reader of "total_statistics_window".
    static void ReadConstants(CConstants::Group const& values);

    CTotalStatisticWindow();
    ~CTotalStatisticWindow() override;

    void Draw(Engine::Graphics* g) override;
    void ButtonRelease(int id) override;

    CImage m_MedalImages[3];
    CMyDialogButton* m_OkButton = nullptr;
    Engine::Font* m_Font = nullptr;
    int32_t m_TotalScore = 0;
    int32_t m_BestScore = 0;
    int32_t m_Inserted = 0;
    int32_t m_Destroyed = 0;
    int32_t m_PlayTime = 0;
    int32_t m_Pearls = 0;
    int32_t m_BirdsSeen = 0;
    int32_t m_BirdsHit = 0;
    int32_t m_AnimalsInAll = 0;
    int32_t m_AnimalsFreed = 0;
    int32_t m_BonusLevelsInAll = 0;
    int32_t m_BonusLevelsCompleted = 0;
    int32_t m_MaxCombo = 0;
    // Levels that earned the fish, the sun and the star, in the pictures' order.
    int32_t m_MedalCounts[3] = { 0, 0, 0 };
};

}
