#pragma once

#include <cstdint>

#include "game/campaign/Campaign.h"

namespace kelvo {

// What the player data reads of the level in play, which lives in a layer
// above it: the level is one, and hands itself over with
// CPlayerInfo::SetRunningLevel.
class CRunningLevel {
public:
    // The level's number in the campaign (the tutorial's is
    // CCampaign::kTutorialNumber).
    virtual int32_t GetNumber() const = 0;
    bool IsTutorial() const { return GetNumber() == CCampaign::kTutorialNumber; }
    // The level has been won and runs its end.
    virtual bool IsWinning() const = 0;

protected:
    ~CRunningLevel() = default;
};

}
