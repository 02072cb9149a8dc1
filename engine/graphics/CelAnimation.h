#pragma once

#include <vector>

namespace Engine {

// Turns a time in milliseconds into the cel of an image to show.
class CelAnimation {
public:
    enum Type : int {
        TYPE_NONE = 0,
        TYPE_ONCE = 1, // one cycle, then the last step holds
        TYPE_PINGPONG = 2, // 0, 1, .., n-1, n-2, .., 1, repeated
        TYPE_LOOP = 3,
    };

    // Stores the delay of one step, growing the per-step table with zeros first.
    void SetPerFrameDelay(int step, int delay);

    // Prepares the animation once its fields are filled: builds the ping-pong
    // frame map, applies the begin and end delays and sums the cycle time.
    void Compute(int numCels, int beginDelay, int endDelay);

    // The step shown at a time within one cycle.
    int FindCelByDelays(int time) const;

    // The cel shown at a time counted from the start of the animation.
    int GetCel(int time) const;

    int m_Type = TYPE_NONE;
    int m_FrameDelay = 1;
    int m_NumCels = 1;
    std::vector<int> m_PerFrameDelay;
    std::vector<int> m_FrameMap;
    int m_TotalTime = 0;
};

}
