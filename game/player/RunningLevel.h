#pragma once

#include <cstdint>

namespace kelvo {

// What the player data reads of the level in play, which lives in a layer
// above it: the level is one, and hands itself over with
// CPlayerInfo::SetRunningLevel.
class CRunningLevel {
public:
    // The level's number in the campaign (the tutorial's is
    // CCampaign::kTutorialNumber).
    virtual int32_t GetNumber() const = 0;
    // The level has been won and runs its end.
    virtual bool IsWinning() const = 0;

protected:
    ~CRunningLevel() = default;
};

}
